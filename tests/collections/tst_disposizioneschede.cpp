// Every registered framed window on a 1600 x 1000 screen at 96 dots per
// inch: its cards whole, at its own size and maximised.
#include "support/DisposizioneSchede.h"

#include "collections/RegistraIncassi.h"
#include "companies/RegistraAziende.h"
#include "customers/RegistraClienti.h"
#include "einvoice/RegistraFatturaElettronica.h"
#include "invoicing/RegistraFatturazione.h"
#include "printing/RegistraStampa.h"
#include "sdi/RegistraSdi.h"
#include "services/RegistraPrestazioni.h"
#include "subscriptions/RegistraAbbonamenti.h"

#include <QApplication>
#include <QtTest>

int main(int argc, char **argv)
{
    DisposizioneSchede::Schermo(1);
    // Every business folder, as main() hands them over.
    DisposizioneSchede::Cartelle({RegistraAziende, RegistraPrestazioni, RegistraClienti, RegistraFatturaElettronica,
                                  RegistraFatturazione, RegistraStampa, RegistraSdi, RegistraAbbonamenti,
                                  RegistraIncassi});
    QApplication app(argc, argv);
    TestDisposizioneSchede prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
