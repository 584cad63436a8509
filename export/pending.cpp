// Stand-ins for the MIME conversion entries that are not built yet.
#include "export/pending.h"

namespace vorta {

}  // namespace vorta
