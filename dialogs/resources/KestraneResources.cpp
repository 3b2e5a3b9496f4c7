/*
 * Hands the toolkit the program's name and the addresses of two lookup functions; nothing is
 * looked up here.
 */
#include "dialogs/resources/KestraneResources.h"

#include "dialogs/resources/DialogTemplates.h"
#include "dialogs/resources/ResourceIds.h"
#include "dialogs/resources/StringTable.h"

namespace res {

tk::ProgramResources programResources()
{
    return {PROGRAM_NAME, &findDialogTemplate, &loadString};
}

}  // namespace Res
