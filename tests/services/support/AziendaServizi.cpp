/*
 * Fills a temporary company database for the services tests and drives a window through a modal
 * lookup. The row helpers turn their arguments into column and value pairs for the inherited
 * InserisciRiga and, where they return an ID, pass its result on. Failures are provoked inside the
 * database, by triggers that abort a chosen operation.
 */
#include "AziendaServizi.h"

#include "common/Connessione.h"
#include "common/tqGestioneStringhe.h"
#include "framework/tqExplorerBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tg = tqGestioneTabelle;

qint32 RicercaConConferma(QWidget *w, tqExplorerBar *frame, qint32 opzione, QLineEdit *codice, QLabel *descrizione)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    QTimer premi;
    premi.setInterval(20);
    QObject::connect(&premi, &QTimer::timeout, [&] {
        // A tick that comes before the list has started or the window shows does nothing; the next
        // one, 20 ms later, tries again.
        if (!frame->Inizializzato() || !w->isVisible())
            return;
        premi.stop();
        frame->ButtonOK()->click();
    });
    // Must start before Ricerca, which blocks while the window is open; the ticks arrive from the
    // event loop it runs.
    premi.start();
    const qint32 id = frame->Ricerca(opzione, codice, descrizione);
    // Closing the window only posts its deletion, which is carried out here before the caller goes
    // on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return id;
}

void AziendaServizi::copiaTabelle()
{
    const QString tabelle = cartelle.programma() + QStringLiteral("Tabelle.db");
    QFile::remove(tabelle);
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), tabelle));
}

qint32 AziendaServizi::prestazione(const QString &sigla, const QString &descrizione, const QVariantMap &altri)
{
    AziendaDiProva::Riga riga{{"SiglaProgramma", sigla}, {"Descrizione", descrizione}};
    for (auto it = altri.cbegin(); it != altri.cend(); ++it)
        riga.insert(it.key(), it.value());
    return InserisciRiga(QStringLiteral("Programmi"), riga);
}

qint32 AziendaServizi::cliente(qint64 codice, const QString &ragioneSociale, const QString &partitaIva)
{
    return InserisciRiga(QStringLiteral("Rubrica"),
                         {{"Codice", codice},
                          {"RagioneSociale", ragioneSociale},
                          {"ChiaveRicerca", tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true)},
                          {"PartitaIva", partitaIva}});
}

qint32 AziendaServizi::abbonamento(const QString &sigla, qint64 codRubrica, const QDate &fineAssistenza)
{
    // An invalid date is written as null, not as empty text.
    return InserisciRiga(QStringLiteral("Abbonamenti"),
                         {{"codSiglaProgramma", sigla},
                          {"codRubrica", codRubrica},
                          {"DataFineAssistenza",
                           fineAssistenza.isValid() ? QVariant(fineAssistenza.toString(Qt::ISODate)) : QVariant()}});
}

qint32 AziendaServizi::conto(const QString &sigla, const QString &descrizione, const QString &contabilita)
{
    return InserisciRiga(QStringLiteral("PianoDeiConti"),
                         {{"Sigla", sigla}, {"Descrizione", descrizione}, {"ContoContabilita", contabilita}});
}

void AziendaServizi::siglaIva(const QString &codice, const QString &descrizione)
{
    InserisciRiga(QStringLiteral("SigleIva"), {{"Codice", codice}, {"Descrizione", descrizione}, {"Aliquota", 0}});
}

void AziendaServizi::raggruppamento(const QString &codice, const QString &descrizione)
{
    InserisciRiga(QStringLiteral("Raggruppamenti"), {{"Codice", codice}, {"Descrizione", descrizione}});
}

QVariant AziendaServizi::campo(const QString &sigla, const QString &nome) const
{
    // A column name cannot be a bound parameter, so it goes into the text in quotes; the code is
    // bound.
    return connessione()->Valore(QStringLiteral("SELECT \"%1\" FROM Programmi WHERE SiglaProgramma = ?").arg(nome),
                                 {sigla});
}

namespace {

// The reason goes into the trigger body as an SQL literal, so its apostrophes are doubled: L'uso
// is written as 'L''uso'.
void rifiuta(tg::Connessione &c, const char *operazione, const QString &tabella, const QString &motivo)
{
    QString m = motivo;
    m.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The name joins operation and table, as in rifiuta_INSERT_Programmi, so refusing the same
    // pair twice fails on the duplicate name.
    c.Esegui(QStringLiteral("CREATE TRIGGER rifiuta_%1_%2 BEFORE %1 ON \"%2\" BEGIN SELECT RAISE(ABORT, '%3'); END")
                 .arg(QLatin1String(operazione), tabella, m));
}

} // namespace

void AziendaServizi::rifiutaInserimenti(const QString &tabella, const QString &motivo)
{
    rifiuta(*connessione(), "INSERT", tabella, motivo);
}

// The trigger fires per row, so a delete that matches no row still succeeds.
void AziendaServizi::rifiutaEliminazioni(const QString &tabella, const QString &motivo)
{
    rifiuta(*connessione(), "DELETE", tabella, motivo);
}
