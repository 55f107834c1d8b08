// A subscription is the same row whichever window writes it: the customer
// card and the subscriptions window save, change and delete customer 7's
// subscription to CONS through its one writer, while another PC, with a
// connection of its own to the same file, changes or deletes it through the
// subscriptions window's store; every column of the subscriptions and of the
// charges is compared. Both windows keep what another PC changed: a column
// only the other PC changed keeps its value, one both changed is refused
// naming the subscription, and a refusal keeps nothing of the save.
//
// Deleting: the card used to delete a subscription it no longer listed and
// free its open charges, leaving the invoiced ones naming a subscription that
// was gone; the subscriptions window refuses while any charge names it. That
// rule is kept for both.
#include "support/AziendaPratiche.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "subscriptions/ArchivioAbbonamenti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_scritturaabbonamento {

namespace {

const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30, 5));
constexpr qint64 Cliente = 7;

// What the caller changes of the subscription, as stored.
const QStringList Cambio = {"Note='Rinnovato'", "Importo06=500000", "ModalitaFatturazione=1"};

void cambia(RigheRubrica::Abbonamento &a)
{
    a.note = QStringLiteral("Rinnovato");
    a.mesi[5] = Currency::daUnita(50);
    a.modalita = RigheRubrica::Abbonamento::Posticipata;
}

} // namespace

class TestScritturaAbbonamento : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stessoAbbonamento_data();
    void stessoAbbonamento();

private:
    std::unique_ptr<AziendaPratiche> m_a;
    qint32 m_idCliente = 0;
};

void TestScritturaAbbonamento::init()
{
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaPratiche>();
    m_idCliente = m_a->cliente(Cliente, QStringLiteral("Rossi Srl"));
    m_a->siglaIva(QStringLiteral("    4"), Currency::daUnita(4));
    m_a->consulenza();
}

void TestScritturaAbbonamento::cleanup()
{
    m_a.reset();
    Orologio::Imposta({});
}

void TestScritturaAbbonamento::stessoAbbonamento_data()
{
    QTest::addColumn<QString>("chiamante");   // "rubrica" (the customer card) or "abbonamenti" (the window)
    QTest::addColumn<QString>("operazione");  // "nuovo", "modifica" or "elimina"
    QTest::addColumn<QString>("altro");       // what the other PC does once the caller has read the subscription
    QTest::addColumn<bool>("addebiti");       // the subscription has one open and one invoiced charge
    QTest::addColumn<QString>("rifiuto");     // "" saved
    QTest::addColumn<QStringList>("proprie"); // the stored subscription afterwards: its columns changed; {"-"} gone

    const QString nominato = QStringLiteral("\"CONS\"");
    const QString modificato = ScritturaAbbonamenti::MessaggioModificatoDaAltri.arg(nominato, QStringLiteral("7"));
    const QString eliminato = ScritturaAbbonamenti::MessaggioEliminato.arg(nominato, QStringLiteral("7"));
    const QStringList gone = {QStringLiteral("-")};
    for (const char *chiamante : {"rubrica", "abbonamenti"}) {
        const bool rubrica = QLatin1String(chiamante) == QLatin1String("rubrica");
        QTest::addRow("%s, nuovo", chiamante) << chiamante << "nuovo"
                                              << "" << false << "" << QStringList();
        QTest::addRow("%s, modifica", chiamante) << chiamante << "modifica"
                                                 << "" << false << "" << Cambio;
        // A column only the other PC changed keeps its value.
        QTest::addRow("%s, modifica, la fine cambiata da altri", chiamante)
            << chiamante << "modifica"
            << "fine" << false << "" << Cambio + QStringList{"DataFineAssistenza='2024-12-31'"};
        QTest::addRow("%s, modifica, le note cambiate da altri", chiamante)
            << chiamante << "modifica"
            << "note" << false << modificato << QStringList{"Note='Altre'"};
        QTest::addRow("%s, modifica, eliminato da altri", chiamante) << chiamante << "modifica"
                                                                     << "elimina" << false << eliminato << gone;
        QTest::addRow("%s, elimina", chiamante) << chiamante << "elimina"
                                                << "" << false << "" << gone;
        // The card tells which of its services it could not delete.
        const QString eliminazione =
            rubrica ? SalvataggioRubrica::MessaggioPrestazioneNonEliminata.arg(QStringLiteral("CONS")) +
                          QStringLiteral("\r\n")
                    : QString();
        QTest::addRow("%s, elimina, con un addebito aperto e uno fatturato", chiamante)
            << chiamante << "elimina"
            << "" << true << eliminazione + ScritturaAbbonamenti::MessaggioImportiPresenti << QStringList();
        // The card deletes only what it read; the window what is stored when
        // its user confirms the deletion.
        QTest::addRow("%s, elimina, le note cambiate da altri", chiamante)
            << chiamante << "elimina"
            << "note" << false << (rubrica ? eliminazione + modificato : QString())
            << (rubrica ? QStringList{"Note='Altre'"} : gone);
    }
}

void TestScritturaAbbonamento::stessoAbbonamento()
{
    QFETCH(QString, chiamante);
    QFETCH(QString, operazione);
    QFETCH(QString, altro);
    QFETCH(bool, addebiti);
    QFETCH(QString, rifiuto);
    QFETCH(QStringList, proprie);
    const auto db = m_a->connessione();
    const QString abbonamenti = QStringLiteral("Abbonamenti");
    qint32 id = m_a->InserisciRiga(abbonamenti, {{"codRubrica", Cliente},
                                                 {"codSiglaProgramma", QStringLiteral("CONS")},
                                                 {"DataAvviamento", QDate(2024, 1, 10)},
                                                 {"DataInizioAssistenza", QDate(2024, 2, 1)},
                                                 {"Note", QStringLiteral("Contratto")},
                                                 {"Importo03", Currency::daUnita(100).comeVariant()},
                                                 {"ImportiManuali", true},
                                                 {"ModalitaFatturazione", 0}});
    const QStringList registrato = m_a->rigaRegistrata(abbonamenti, id);
    if (operazione == u"nuovo") {
        // The same subscription, new: it goes in as a second one.
        m_a->connessione()->Esegui(QStringLiteral("DELETE FROM Abbonamenti"));
        id = 0;
    }
    if (addebiti) {
        for (qint32 fattura : {0, 1})
            m_a->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                               {{"IDAbbonamento", id},
                                {"IDFatturaEmessa", fattura},
                                {"codRubrica", Cliente},
                                {"codSiglaPrestazione", QStringLiteral("CONS")},
                                {"RigaInFattura", QStringLiteral("Consulenza")},
                                {"Importo", Currency::daUnita(100).comeVariant()}});
    }

    // The caller reads the subscription.
    ClienteDaSalvare scheda;
    Abbonamento letto;
    if (chiamante == u"rubrica") {
        scheda.id = m_idCliente;
        scheda.codice = Cliente;
        scheda.ragioneSociale = QStringLiteral("Rossi Srl");
        const ArchivioGriglieRubrica griglie(db);
        scheda.prestazioni = scheda.prestazioniCaricate = griglie.Abbonamenti(Cliente);
        scheda.addebiti = scheda.addebitiCaricati = griglie.Addebiti(Cliente);
    } else if (id != 0) {
        letto = *ArchivioAbbonamenti(db).Leggi(id);
    }

    // The other PC, through the subscriptions window's store.
    const auto altroPc = m_a->altroPc();
    if (altro == u"elimina") {
        ArchivioAbbonamenti(altroPc).Elimina(id);
    } else if (!altro.isEmpty()) {
        const Abbonamento suo = *ArchivioAbbonamenti(altroPc).Leggi(id);
        Abbonamento a = suo;
        if (altro == u"note")
            a.riga.note = QStringLiteral("Altre");
        else
            a.riga.dataFine = QDate(2024, 12, 31);
        ArchivioAbbonamenti(altroPc).Salva(a, suo, false, Adesso);
    }
    const QStringList prima = m_a->tabellaRegistrata(abbonamenti) + m_a->tabellaRegistrata("ImportiDaFatturare");

    // The caller saves.
    QString motivo;
    try {
        if (chiamante == u"rubrica") {
            if (operazione == u"nuovo") {
                RigheRubrica::Abbonamento nuovo;
                nuovo.sigla = QStringLiteral("CONS");
                nuovo.dataAvviamento = QDate(2024, 1, 10);
                nuovo.dataInizio = QDate(2024, 2, 1);
                nuovo.note = QStringLiteral("Contratto");
                nuovo.mesi[2] = Currency::daUnita(100);
                nuovo.importiManuali = true;
                nuovo.nuovo = true;
                scheda.prestazioni.push_back(nuovo);
            } else if (operazione == u"modifica") {
                cambia(scheda.prestazioni.at(0));
            } else {
                scheda.prestazioni.clear();
            }
            const EsitoSalvataggioRubrica esito =
                SalvataggioRubrica(db, m_a->cartelle.radice() + QStringLiteral("Allegati/")).Salva(scheda);
            id = esito.idPrestazioni.empty() ? id : esito.idPrestazioni.back();
        } else if (operazione == u"elimina") {
            ArchivioAbbonamenti(db).Elimina(id);
        } else {
            Abbonamento a = letto;
            if (operazione == u"nuovo") {
                a.codRubrica = Cliente;
                a.riga = RigheRubrica::Abbonamento();
                a.riga.sigla = QStringLiteral("CONS");
                a.riga.dataAvviamento = QDate(2024, 1, 10);
                a.riga.dataInizio = QDate(2024, 2, 1);
                a.riga.note = QStringLiteral("Contratto");
                a.riga.mesi[2] = Currency::daUnita(100);
                a.riga.importiManuali = true;
            } else {
                cambia(a.riga);
            }
            id = ArchivioAbbonamenti(db).Salva(a, letto, false, Adesso);
        }
    } catch (const Errore &e) {
        motivo = e.Descrizione();
    }
    QCOMPARE(motivo, rifiuto);
    if (!rifiuto.isEmpty()) {
        // Nothing of the save is kept.
        QCOMPARE(m_a->tabellaRegistrata(abbonamenti) + m_a->tabellaRegistrata("ImportiDaFatturare"), prima);
    }
    QCOMPARE(m_a->rigaRegistrata(abbonamenti, id), proprie == QStringList{QStringLiteral("-")}
                                                       ? QStringList()
                                                       : AziendaPratiche::ConColonne(registrato, proprie));
    // No charge ever names a subscription that is gone.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE IDAbbonamento NOT IN "
                                        "(SELECT ID FROM Abbonamenti)"))
                 .toInt(),
             0);
}

PROVA_MAIN(TestScritturaAbbonamento)
} // namespace tst_scritturaabbonamento

#include "tst_scritturaabbonamento.moc"
