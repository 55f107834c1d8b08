#include "common/frmAttesa.h"

namespace {
frmAttesa *g_attesa = nullptr;
}

frmAttesa::frmAttesa(QWidget *parent) : QWidget(parent) {}

frmAttesa *frmAttesa::Istanza()
{
    if (!g_attesa)
        g_attesa = new frmAttesa();
    return g_attesa;
}

void frmAttesa::Scarica()
{
    delete g_attesa;
    g_attesa = nullptr;
}

bool frmAttesa::Caricata()
{
    return g_attesa != nullptr;
}

void frmAttesa::Msg(const QString &, bool, quint8) {}
