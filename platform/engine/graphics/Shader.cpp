/*
 * Keeps the registry of shaders by name, recycles the memory of pixel programs, and prepares what
 * programs need from a material. The registry fills itself with the built-in shaders on first use,
 * and Register adds to it. Program blocks go from operator delete onto a per-thread free list and
 * back out through operator new. TextureForDrawing readies a texture for sampling, and
 * DescribeTextureRun turns a sampler's read into a run for the kernels, or declines it.
 */
#include "platform/engine/graphics/Shader.h"

#include <cstdlib>
#include <map>
#include <new>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace engine {

namespace {
// The transparent comparator `std::less<>` lets Find look up a string_view without building a
// string.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry = [] {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> r;
    for (auto& shader : CreateBuiltinShaders()) {
      std::string name = shader->name();
      r.emplace(std::move(name), std::move(shader));
    }
    return r;
  }();
  return registry;
}
// Freed program blocks by size class (64 bytes each), per thread. A program
// made on one thread and freed on another moves to the other's lists.
constexpr std::size_t kBlock = 64;
// Sixteen classes of 64 bytes cover programs of up to 1024 bytes; larger ones use the heap
// directly.
constexpr int kClasses = 16;
// The link is stored inside the freed block itself, so the lists need no memory of their own.
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* t_free[kClasses] = {};
// A plain bool has no destructor, so it can still be read after `t_owner` is gone. Programs freed
// that late go straight to the heap.
thread_local bool t_listsGone = false;
struct FreeListsOwner {
  ~FreeListsOwner() {
    for (FreeBlock*& head : t_free)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    t_listsGone = true;
  }
};
thread_local FreeListsOwner t_owner;

// Rounds up: 1 to 64 bytes give class 0, 65 gives 1, 1024 gives 15, and 1025 gives 16, which is
// past the lists.
int SizeClass(std::size_t size) { return static_cast<int>((size + kBlock - 1) / kBlock) - 1; }

const uint32_t kWhiteTexel = 0xFFFFFFFFu;

}  // namespace

void* PixelProgram::operator new(std::size_t size) {
  const int c = SizeClass(size);
  if (c >= kClasses) return ::operator new(size);
  (void)&t_owner;  // make sure the lists are freed when the thread ends
  if (FreeBlock* block = t_free[c]) {
    t_free[c] = block->next;
    return block;
  }
  // The full class size is allocated, not just `size`, because the block may later serve any
  // program of its class: 100 bytes take 128.
  return ::operator new(static_cast<std::size_t>(c + 1) * kBlock);
}

// The virtual destructor makes `size` that of the actual program type, so the class found here
// matches the one operator new used.
void PixelProgram::operator delete(void* pointer, std::size_t size) {
  if (!pointer) return;
  const int c = SizeClass(size);
  if (c >= kClasses || t_listsGone) {
    ::operator delete(pointer);
    return;
  }
  auto* block = static_cast<FreeBlock*>(pointer);
  block->next = t_free[c];
  t_free[c] = block;
}

bool PixelProgram::DescribeTextureRun(const TextureSampler& sampler, Vector2 uvStart, Vector2 uvStep,
                                      const FragmentSpan& span, kernels::TintMode tint, kernels::TexturedRun& run) {
  const MipLevel* level = sampler.levelPixels();
  if (level) {
    // Nothing has been written to `run` yet, so a refusal leaves it untouched.
    if (level->IsPacked() || sampler.mixesTwoLevels()) return false;
    // The run borrows the texels, so the texture must stay alive until the run has been drawn.
    run.texels = reinterpret_cast<const uint32_t*>(level->pixels.data());
    run.width = level->width;
    run.height = level->height;
    // Trilinear that settled on a single level reads the same as bilinear.
    run.bilinear = sampler.filter() == FilterMode::Point ? 0 : 1;
  } else {
    // No texture reads opaque white.
    run.texels = &kWhiteTexel;
    run.width = run.height = 1;
    run.bilinear = 0;
  }
  run.repeat = sampler.wrap() == TextureWrapMode::Repeat ? 1 : 0;
  run.tint = tint;
  run.u0 = uvStart.x;
  run.v0 = uvStart.y;
  run.du = uvStep.x;
  run.dv = uvStep.y;
  // Colour is filled in whatever the tint mode, as a start value and a change per pixel.
  for (int c = 0; c < 4; ++c) {
    run.colour[c] = span.start.v[Interpolants::kColor + c];
    run.colourStep[c] = span.ddx->v[Interpolants::kColor + c];
  }
  return true;
}

Shader::Shader(std::string name, BlendMode blend, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), blend_(blend), properties_(std::move(properties)) {}

Shader::~Shader() = default;

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

void Shader::Register(std::unique_ptr<Shader> shader) {
  if (!shader) throw TracedException("cannot register a null shader");
  auto& registry = Registry();
  // Checked first because emplace would quietly keep the existing shader and not report the clash.
  if (registry.contains(shader->name()))
    throw TracedException("a shader named \"" + shader->name() + "\" is already registered");
  std::string name = shader->name();
  registry.emplace(std::move(name), std::move(shader));
}

const Shader* Shader::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    LogError("shader \"" + std::string(name) + "\" not found");
    return nullptr;
  }
  return it->second.get();
}

std::shared_ptr<const Texture> Shader::TextureForDrawing(const Material& material, std::string_view property) {
  std::shared_ptr<Texture> texture = material.GetTexture(property);
  if (!texture) return nullptr;
  if (texture->IsDestroyed()) {
    LogError("material \"" + material.name + "\" samples destroyed texture \"" + texture->name + "\" as " +
             std::string(property));
    return nullptr;
  }
  // A texture created here is transparent black, so it samples as that and not as the white of a
  // missing texture.
  if (auto* rt = dynamic_cast<RenderTexture*>(texture.get()); rt && !rt->IsCreated()) rt->Create();
  return texture;
}

}  // namespace engine
