#pragma once
// Hands the start-up the real services and models of the picture data: the
// image service, the resource and pre-stored texture services, the picture
// model and the inventory model. Call once before the first frame.
namespace data {
void InstallData();
}  // namespace data
