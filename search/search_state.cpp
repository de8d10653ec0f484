/*
 * Holds the search state, reset in place so references to its fields stay valid.
 */
#include "search/search_state.h"

#include "search/encoded_find.h"

namespace search {

SearchState Search;

void InitSearch() {
  Search = {};
  ResetEncodedSearch();
}

}  // namespace search
