/*
 * Finds the grid generator on its own object at creation; Play then starts that generator's swell
 * and the linked splash effects in one call, skipping whichever is absent.
 */
#include "environment/swell.h"

#include "core/registry.h"
#include "core/ui/operations.h"
#include "environment/grid_generator.h"
#include "environment/play_fx_on_level_begin.h"

namespace pel {

PEL_REGISTER_COMPONENT(Swell) {
    type.Field("waterSplashes", &Swell::waterSplashes);
}
PEL_REGISTER_OPERATION(Swell, "Play", &Swell::Play);

void Swell::OnCreate() { waterSurface = GetComponent<GridGenerator>(); }

void Swell::Play() {
    if (GridGenerator* g = waterSurface.get()) g->Swell();
    if (PlayFXOnLevelBegin* fx = waterSplashes.get()) fx->Play();
}

}  // namespace pel
