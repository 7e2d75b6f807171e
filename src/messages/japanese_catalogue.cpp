#include "messages/japanese_catalogue.hpp"

#include <cstddef>

namespace platform {

// Made at build time from the compiled catalogue.
extern const unsigned char kJapaneseCatalogue[];
extern const size_t kJapaneseCatalogueSize;

std::span<const uint8_t> japanese_catalogue() { return {kJapaneseCatalogue, kJapaneseCatalogueSize}; }

}  // namespace platform
