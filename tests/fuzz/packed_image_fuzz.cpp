// Packed images of any bytes: the decoder gives exactly width x height
// cells, and drawing them at the stored place or any other stays on the
// screen and in an off-screen buffer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless_console.h"
#include "ksmtools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static HeadlessConsole h;
    static Toolkit tk{h.console};
    std::string_view image(reinterpret_cast<const char*>(data), size);
    DecodedImage decoded = decodePackedImage(image);
    if (decoded.cells.size() != static_cast<std::size_t>(decoded.width) * decoded.height) std::abort();
    drawPackedImage(tk, image, 0, 0);
    drawPackedImage(tk, image, kScreenRows, kScreenColumns);
    CellBuffer page;
    setImageTarget(tk, &page);
    drawPackedImage(tk, image, 1, 1);
    setImageTarget(tk, nullptr);
    return 0;
}
