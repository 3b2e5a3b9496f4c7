/*
 * Builds the about box from its dialog template, without handlers of its own.
 */
#include "dialogs/ui/CAboutDlg.h"

#include "dialogs/resources/ResourceIds.h"

CAboutDlg::CAboutDlg(tk::CDialog* parent) : CDialog(Res::IDD_ABOUTBOX, parent) {}
