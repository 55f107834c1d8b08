#include "shell/Avvio.h"

#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "database/mDittaInLinea.h"
#include "shell/Dispatcher.h"
#include "shell/Edizione.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmProprieta.h"

#include <QApplication>

namespace MainModulo {

void RegistraFinestreShell()
{
    RegistroFinestre::Registra(QStringLiteral("frmAbout"),
                               [](QWidget *proprietario) { return new frmAbout(proprietario); });
    RegistroFinestre::Registra(QStringLiteral("frmProprieta"),
                               [](QWidget *proprietario) { return new frmProprieta(proprietario); });
}

int Main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Edizione::NomeProgramma);
    QApplication::setOrganizationName(Edizione::NomeProduttore);

    // The start-up sequence proper (single instance, data folder, update
    // check, login, shared archives, company in line) is the start-up
    // module's; until it is in place the program starts on the main window
    // with the services' defaults.
    mDittaInLinea::ValoreSessione(QString());
    tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoProgramma,
                                QApplication::applicationDirPath() + QLatin1Char('/'));
    RegistraFinestreShell();
    InstallaDispatcher();

    frmMain principale;
    principale.setEnabled(false);
    principale.show();
    QApplication::processEvents();
    if (!Servizi().LoginUtente()) {
        Servizi().ChiudiProgramma();
        return 0;
    }
    mDittaInLinea::AggiornaBarraStato();
    principale.setEnabled(true);
    return app.exec();
}

} // namespace MainModulo
