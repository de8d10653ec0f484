#include "search/search_state.h"

namespace search {

SearchState Search;

void InitSearch() {
  Search = {};
}

}  // namespace search
