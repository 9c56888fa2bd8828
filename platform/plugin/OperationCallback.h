#pragma once
// How the plugin reports that an operation it started has finished. It may
// report from a worker thread; only the first report of a phase counts.

namespace plugin {

class OperationCallback {
 public:
  virtual ~OperationCallback() = default;
  virtual void OnComplete() = 0;
  virtual void OnFail() = 0;
};

}  // namespace plugin
