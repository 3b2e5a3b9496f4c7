# cmake -DMSIBUILD=... -DMSIINFO=... -DWIXL_MSI=IN -DMSI=OUT -DTABLES=DIR -P add-tables.cmake
#
# Turns the package IN that wixl made into OUT, adding what wixl cannot write:
# the Environment table in DIR/Environment.idt (the system PATH entry: "="
# sets it on install, "-" takes it out on removal, "*" is the system's
# variable, ";[~]" puts the folder before the list), the condition of its
# component, and ADDTOPATH among the secure properties, so that it reaches
# the part of the install that runs with the administrator's rights. OUT
# appears only whole: a failure leaves no OUT.
#
# The folder goes first, not last: Wine takes an entry out with the separator
# after it, so a last entry leaves a ';' behind, and at each upgrade one more,
# and Wine's console stops searching PATH at the empty entry. The folder
# holds only the two programs, so being first hides nothing else.
#
# The component is installed when ADDTOPATH=1 is given. Windows weighs the
# condition on the first install only; Wine weighs it at the removal too and
# leaves a component it finds disabled installed, its entry on PATH. So the
# removal (REMOVE="ALL", an upgrade's removal of the older version too) counts
# as enabling it: a component that was never installed is not removed.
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

execute_process(COMMAND ${MSIBUILD} ${partial} -i ${TABLES}/Environment.idt
                  -q "UPDATE `Component` SET `Condition` = 'ADDTOPATH=1 OR REMOVE=\"ALL\"' WHERE `Component` = 'PathEntry'"
                  -q "UPDATE `Property` SET `Value` = '${secure}' WHERE `Property` = 'SecureCustomProperties'"
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${partial} ${MSI})
