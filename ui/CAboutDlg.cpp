/*
 * Passes the IDD_ABOUTBOX resource and the parent to CDialog.
 */
#include "ui/CAboutDlg.h"

#include "resources/ResourceIds.h"

CAboutDlg::CAboutDlg(tk::CDialog* parent) : CDialog(Res::IDD_ABOUTBOX, parent) {}
