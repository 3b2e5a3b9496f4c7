/*
 * Builds the about box from its template alone, adding no handlers.
 */
#include "dialogs/ui/CAboutDlg.h"

#include "dialogs/resources/ResourceIds.h"

CAboutDlg::CAboutDlg(tk::CDialog* parent) : CDialog(res::IDD_ABOUTBOX, parent) {}
