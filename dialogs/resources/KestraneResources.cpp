#include "dialogs/resources/KestraneResources.h"

#include "dialogs/resources/DialogTemplates.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"

namespace Res {

tk::ProgramResources programResources()
{
    return {kProgramName, &findDialogTemplate, &loadString};
}

}  // namespace Res
