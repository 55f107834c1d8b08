// Placeholder until the batch layouts land: prints nothing.
#include "printing/StampaFatture.h"

namespace StampaFatture {

void StampaLotto(const Lotto &) {}

} // namespace StampaFatture
