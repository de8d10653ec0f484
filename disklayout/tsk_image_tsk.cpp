#include "disklayout/tsk_image_tsk.h"

#include <algorithm>
#include <cstddef>
#include <new>

// Exported by the library and needed by a close of an image opened with
// tsk_img_open_external, but declared only in its private headers.
extern "C" void tsk_deinit_lock(tsk_lock_t* lock);

namespace disklayout {
namespace {

// The library's image record comes first, so a TSK_IMG_INFO* is one of these.
struct ReaderImage {
  TSK_IMG_INFO info;
  const DiskReader* reader;
};
static_assert(offsetof(ReaderImage, info) == 0);

ssize_t ReadImage(TSK_IMG_INFO* image, TSK_OFF_T offset, char* buffer, size_t length) {
  const DiskReader& reader = *reinterpret_cast<ReaderImage*>(image)->reader;
  size_t done = 0;
  while (done < length) {
    const uint32_t part = static_cast<uint32_t>(std::min<size_t>(length - done, 1u << 30));
    const uint32_t got =
        ReadBytes(reader, offset + static_cast<TSK_OFF_T>(done), buffer + done, part);
    done += got;
    if (got < part) break;
  }
  return static_cast<ssize_t>(done);
}

void CloseImage(TSK_IMG_INFO* image) {
  tsk_deinit_lock(&image->cache_lock);
  image->tag = 0;
  delete reinterpret_cast<ReaderImage*>(image);
}

void StatImage(TSK_IMG_INFO*, FILE*) {}

}  // namespace

TSK_IMG_INFO* OpenReaderImage(const DiskReader& reader) {
  // Value-initialized: the library expects its cache fields zeroed.
  ReaderImage* image = new (std::nothrow) ReaderImage{};
  if (!image) return nullptr;
  image->reader = &reader;
  TSK_IMG_INFO* info = tsk_img_open_external(image, reader.size, reader.sectorSize, ReadImage,
                                             CloseImage, StatImage);
  if (!info) delete image;
  return info;
}

std::string LibraryError() {
  const char* text = tsk_error_get();
  std::string error = text ? text : "unknown error";
  tsk_error_reset();
  return error;
}

}  // namespace disklayout
