// Row 25: the key bar of read mode and of edit mode. Each covers the other.
#pragma once

namespace view {

void DrawReadKeyBar();
void DrawEditKeyBar();

}  // namespace view
