# cmake -DMSIBUILD=... -DMSIINFO=... -DWIXL_MSI=IN -DMSI=OUT -DTABLES=DIR -P add-tables.cmake
#
# Turns the package IN that wixl made into OUT, adding what wixl cannot
# write: every table in DIR (one .idt file each, the installer's own table
# format), a few rows of wixl's tables, and the condition of the PATH
# entry's component. OUT appears only whole: a failure leaves no OUT.
#
# The PATH entry: Environment.idt (the system PATH: "=" sets it on install,
# "-" takes it out on removal, "*" is the system's variable, ";[~]" puts the
# folder before the list), installed when ADDTOPATH=1 is given, which is
# made a secure property, so that it reaches the part of the install that
# runs with the administrator's rights. The folder goes first, not last:
# Wine takes an entry out with the separator after it, so a last entry
# leaves a ';' behind, and at each upgrade one more, and Wine's console
# stops searching PATH at the empty entry. The folder holds only the two
# programs, so being first hides nothing else. Windows weighs the
# component's condition on the first install only; Wine weighs it at the
# removal too and leaves a component it finds disabled installed, its entry
# on PATH. So the removal (REMOVE="ALL", an upgrade's removal of the older
# version too) counts as enabling it: a component that was never installed
# is not removed.
#
# The windows of an install run with the whole user interface (a
# double-click): Dialog.idt, Control.idt, ControlCondition.idt,
# ControlEvent.idt, EventMapping.idt and TextStyle.idt. A progress window
# ("Installing" or "Removing", a progress bar, Cancel, which asks first)
# while the install runs, then one last window with Close: installed,
# already installed (the product was there before, and this is no repair),
# removed, cancelled, or failed. Run with /qn, none of them shows.
set(partial ${MSI}.partial)
file(REMOVE ${MSI} ${partial})
file(RENAME ${WIXL_MSI} ${partial})

execute_process(COMMAND ${MSIINFO} export ${partial} Property
                OUTPUT_VARIABLE properties COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\nSecureCustomProperties\t([^\r\n]*)" found "${properties}")
if(NOT found)
  message(FATAL_ERROR "${WIXL_MSI} has no SecureCustomProperties")
endif()
set(secure "${CMAKE_MATCH_1};ADDTOPATH")

file(GLOB tables ${TABLES}/*.idt)
set(imports)
foreach(table IN LISTS tables)
  list(APPEND imports -i ${table})
endforeach()

# The dialogs' places in the user interface's sequence: the progress window
# right before the install runs, the last windows at its three ends (-1
# success, -2 cancelled, -3 failure).
set(ui_sequence "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES")

execute_process(COMMAND ${MSIBUILD} ${partial} ${imports}
                  -q "UPDATE `Component` SET `Condition` = 'ADDTOPATH=1 OR REMOVE=\"ALL\"' WHERE `Component` = 'PathEntry'"
                  -q "UPDATE `Property` SET `Value` = '${secure}' WHERE `Property` = 'SecureCustomProperties'"
                  -q "INSERT INTO `Property` (`Property`, `Value`) VALUES ('DefaultUIFont', 'KestraneText')"
                  -q "${ui_sequence} ('ProgressDlg', 1299)"
                  -q "${ui_sequence} ('ExitDlg', -1)"
                  -q "${ui_sequence} ('UserExitDlg', -2)"
                  -q "${ui_sequence} ('FatalErrorDlg', -3)"
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${partial} ${MSI})
