// The program's packed screen images, generated at build time from the text
// art under assets/images.
#pragma once

#include "ksmtools.h"

extern const PackedImage titleImage;
extern const PackedImage closingImage;
extern const PackedImage emblemPanelImage;
extern const PackedImage computeScoresFrameImage;
