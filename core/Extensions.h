/*
 * Small stateless templates that run a caller's function over vectors, maps and other sequences,
 * plus setters that change part of a transform or colour and leave the rest alone. The collection
 * helpers work in place on the caller's container, except Filter, which builds a new vector.
 */
#pragma once
// Collection helpers shared across the app, one-coordinate changes of a
// transform's local position and scale, and the colour helper WithAlpha.

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/ui/RectTransform.h"

namespace core::Extensions {

// The size stays as it is; fill gets the index. Three elements with a fill of i * 2 become 0, 2,
// 4.
template <class T, class F>
void FillWith(std::vector<T>& array, F fill) {
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = fill(static_cast<int>(i));
}

template <class T, class P>
std::vector<T> Filter(const std::vector<T>& array, P predicate) {
  std::vector<T> out;
  for (auto& e : array)
    if (predicate(e)) out.push_back(e);
  return out;
}

// Elements are passed by reference, so the action can change them. It must not grow or shrink a
// vector it is walking, as that invalidates the loop's iterators; ForEachFrom allows appending.
template <class Seq, class F>
void ForEach(Seq& sequence, F action) {
  for (auto& e : sequence) action(e);
}

// Chosen over the general overload for a std::map, as the more specialised template; the action
// then takes key and value instead of a pair.
template <class K, class V, class F>
void ForEach(std::map<K, V>& dictionary, F action) {
  for (auto& [k, v] : dictionary) action(k, v);
}

template <class Seq, class F, class P>
void ForEach(Seq& sequence, F action, P parameter) {
  for (auto& e : sequence) action(e, parameter);
}

template <class K, class V, class F, class P>
void ForEach(std::map<K, V>& dictionary, F action, P parameter) {
  for (auto& [k, v] : dictionary) action(k, v, parameter);
}

// The count is read anew at every step, so elements the action appends are visited too.
template <class T, class F>
void ForEachFrom(std::vector<T>& list, std::size_t startIndex, F action) {
  // Indexing survives a reallocation, but the element reference the action holds does not once it
  // has appended.
  for (std::size_t i = startIndex; i < list.size(); ++i) action(list[i]);
}

template <class K, class V, class F>
void ForEachValue(std::map<K, V>& dictionary, F action) {
  for (auto& [k, v] : dictionary) action(v);
}

inline void SetLocalX(engine::RectTransform& transform, float x) {
  engine::Vector3 p = transform.localPosition();
  p.x = x;
  transform.SetLocalPosition(p);
}

inline void LocalTranslateX(engine::RectTransform& transform, float dx) {
  engine::Vector3 p = transform.localPosition();
  p.x += dx;
  transform.SetLocalPosition(p);
}

inline void LocalTranslateY(engine::RectTransform& transform, float dy) {
  engine::Vector3 p = transform.localPosition();
  p.y += dy;
  transform.SetLocalPosition(p);
}

// (s, s, unchanged z).
inline void SetLocalScaleXY(engine::RectTransform& transform, float s) {
  transform.localScale.x = s;
  transform.localScale.y = s;
}

// Works on a copy, so the caller's colour is unchanged; alpha is not clamped.
inline Color WithAlpha(Color color, float alpha) {
  color.a = alpha;
  return color;
}

}  // namespace core::Extensions
