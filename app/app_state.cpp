/*
 * Holds the one App; a reset assigns in place, so the header's references stay bound.
 */
#include "app/app_state.h"

namespace app {

AppState App;

void ResetAppState() {
  App = {};
}

}  // namespace app
