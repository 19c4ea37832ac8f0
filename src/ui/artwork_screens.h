#pragma once
// The laboratory's device screens as the artwork generator draws them: each
// device's tables with the fixed drawing of its pages (the governor's speed
// scale, the synchronizer's synchroscope dial).

#include <vector>

#include "core/plant_state.h"
#include "ui/artwork.h"

namespace gl {

// Tables bound into p (only so that they have somewhere to point).
std::vector<ArtworkScreen> LaboratoryArtworkScreens(Plant& p);

// The scale under the governor's speed needle, in the needle's own geometry.
NeedleScale GovernorSpeedScale();

// Every picture of the laboratory in one language: the device screens'
// (DrawScreenArtwork of LaboratoryArtworkScreens) and the desk's, named for
// that language's set (LanguagePictureName). The English set needs the
// English translation installed in the application; the user's language is
// the same afterwards as before.
std::vector<ArtworkFile> DrawLaboratoryArtwork(UiLanguage language);

}  // namespace gl
