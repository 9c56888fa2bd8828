#pragma once
// The thumbnails that ship inside the app, so the first library screen shows
// without waiting for their downloads. The image service asks here before it
// downloads a remote image; addresses are compared exactly (case and scheme
// included) with "https://{thumbnail host}/thumbnail/{file}".

#include <any>
#include <map>
#include <memory>
#include <string>

#include "core/BaseService.h"
#include "core/placeholders/Services.h"
#include "platform/engine/graphics/Texture2D.h"

namespace data {

class TexturePrestoreService : public core::TexturePrestoreService {
 public:
  // Fills the table for the thumbnail host ("host[:port]"). Without a host the
  // table stays empty and every image is downloaded as usual.
  void FillTable(const std::string& thumbnailHost);
  // The start-up's form: the parameter is the host text (none means no host).
  void Init(std::any param) override;

  // The shipped texture "Prestore/{name}" for an address in the table, if that
  // resource is a texture; none for any other address.
  std::shared_ptr<engine::Texture2D> GetPrestoreTexture(const std::string& url) const;

  const std::map<std::string, std::string>& table() const { return table_; }

  // Lets the resource module load PNG and JPEG resources as 2D textures.
  static void RegisterTextureResources();

 private:
  std::map<std::string, std::string> table_;
};

}  // namespace data
