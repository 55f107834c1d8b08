// A charge is the same row whichever store writes it: the customer card, the
// charge queue's window, the invoice editor, the pro-forma card, a case's
// transfer and the month's generation each write the charge of 100,00 for
// the service CONS (VAT code 4, account R01) of customer 7 at the same time,
// and leave the same ImportiDaFatturare row, every column as stored, but for
// the columns that are the caller's own (its links, origin, period and line
// order, and the rate where the caller's line carries its own); the card and
// the subscriptions window each write the start-up charge of their own rule;
// the card, the queue's window and the two documents take the same stored
// charge and keep what they do not own.
#include "support/AziendaPratiche.h"

#include "cases/ArchivioPratiche.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "customers/ArchivioGriglieRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/ArchivioProForma.h"
#include "invoicing/LottiDocumenti.h"
#include "subscriptions/ArchivioAbbonamenti.h"
#include "subscriptions/ArchivioImportiDaFatturare.h"
#include "subscriptions/GenerazioneAddebiti.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_scritturaaddebito {

namespace tg = tqGestioneTabelle;

namespace {

const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 30, 5));
const QDate DataDocumento(2024, 3, 15);
constexpr qint64 Cliente = 7;

// The row of the charge every caller writes, every column but the key as
// stored (SQLite's quote()), when no column is the caller's own.
const QStringList NuovoAddebito = {"IDAbbonamento=0",
                                   "IDFatturaEmessa=0",
                                   "IDFatturaProForma=0",
                                   "codRubrica=7",
                                   "codSiglaPrestazione='CONS'",
                                   "CodSiglaIva='    4'",
                                   "CodPianoDeiConti='R01'",
                                   "TipoServizio=0",
                                   "RigaInFattura='Consulenza'",
                                   "InizioPeriodo=NULL",
                                   "FinePeriodo=NULL",
                                   "Importo=1000000",
                                   "DataSistema='2024-03-15 10:30:05'",
                                   "TipoAddebito=0",
                                   "RichiestaQuantita=0",
                                   "Quantita=0",
                                   "ImportoUnitario=0",
                                   "AliquotaIva=40000",
                                   "OrdineRighe=0",
                                   "FlagElimina=0"};

// The charge every caller writes, as the card's and the queue's row.
RigheRubrica::Addebito Consulenza()
{
    RigheRubrica::Addebito a;
    a.codSiglaPrestazione = QStringLiteral("CONS");
    a.codSiglaIva = QStringLiteral("4");
    a.codPianoDeiConti = QStringLiteral("R01");
    a.rigaInFattura = QStringLiteral("Consulenza");
    a.importo = Currency::daUnita(100);
    a.aliquotaIva = Currency::daUnita(4);
    return a;
}

// The same charge as a document's line.
template <class Riga> Riga Linea(const RigheRubrica::Addebito &a)
{
    Riga r;
    r.nIdImportoDaFatturare = a.id;
    r.cDescrizione = a.rigaInFattura;
    r.nImporto = a.importo;
    r.nAliquotaIva = a.aliquotaIva;
    r.cSiglaPrestazione = a.codSiglaPrestazione;
    r.cSiglaIva = a.codSiglaIva.trimmed();
    r.cContoRicavo = a.codPianoDeiConti;
    return r;
}

RigaIvaFattura RigaIva(const RigheRubrica::Addebito &a)
{
    RigaIvaFattura r;
    r.cSiglaIva = a.codSiglaIva.trimmed();
    r.nImponibile = a.importo;
    r.nAliquota = a.aliquotaIva;
    r.nIva = a.importo.percentuale(a.aliquotaIva).arrotondato(2);
    r.cContoRicavo = a.codPianoDeiConti;
    return r;
}

} // namespace

class TestScritturaAddebito : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stessaRiga_data();
    void stessaRiga();
    void stessoAvviamento_data();
    void stessoAvviamento();
    void stessaModifica_data();
    void stessaModifica();
    void altroPc_data();
    void altroPc();

private:
    // Every column of the charge row of that ID but the key, as stored (SQLite's quote()), "Column=value".
    QStringList riga(qint32 id) const;
    // The row expected: the charge's columns with the caller's own ones ("Column=value") in their place.
    static QStringList attesa(const QStringList &base, const QStringList &proprie);
    // Writes the charge a through the caller named; the ID of its row.
    qint32 scrivi(const QString &chiamante, RigheRubrica::Addebito a) const;
    qint32 rubrica(const RigheRubrica::Addebito &a) const;

    std::unique_ptr<AziendaPratiche> m_a;
    qint32 m_idCliente = 0;
};

void TestScritturaAddebito::init()
{
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaPratiche>();
    m_idCliente = m_a->cliente(Cliente, QStringLiteral("Rossi Srl"));
    m_a->siglaIva(QStringLiteral("    4"), Currency::daUnita(4));
    m_a->siglaIva(QStringLiteral("   22"), Currency::daUnita(22));
    m_a->consulenza();
}

void TestScritturaAddebito::cleanup()
{
    m_a.reset();
    Orologio::Imposta({});
}

QStringList TestScritturaAddebito::riga(qint32 id) const
{
    return m_a->rigaRegistrata(QStringLiteral("ImportiDaFatturare"), id);
}

QStringList TestScritturaAddebito::attesa(const QStringList &base, const QStringList &proprie)
{
    return AziendaPratiche::ConColonne(base, proprie);
}

qint32 TestScritturaAddebito::rubrica(const RigheRubrica::Addebito &a) const
{
    ClienteDaSalvare c;
    c.id = m_idCliente;
    c.codice = Cliente;
    c.ragioneSociale = QStringLiteral("Rossi Srl");
    c.addebiti = c.addebitiCaricati = ArchivioGriglieRubrica(m_a->connessione()).Addebiti(Cliente);
    size_t i = 0;
    while (i < c.addebiti.size() && c.addebiti[i].id != a.id)
        ++i;
    if (i == c.addebiti.size())
        c.addebiti.push_back(a);
    else
        c.addebiti[i] = a;
    const EsitoSalvataggioRubrica esito =
        SalvataggioRubrica(m_a->connessione(), m_a->cartelle.radice() + QStringLiteral("Allegati/")).Salva(c);
    return esito.idAddebiti.at(i);
}

qint32 TestScritturaAddebito::scrivi(const QString &chiamante, RigheRubrica::Addebito a) const
{
    const auto db = m_a->connessione();
    if (chiamante == u"rubrica")
        return rubrica(a);
    if (chiamante == u"importi") {
        // The window's card read the stored charge it changes.
        ArchivioImportiDaFatturare archivio(db);
        const ImportoDaFatturare letto = a.id == 0 ? ImportoDaFatturare() : *archivio.Leggi(a.id);
        return archivio.Salva({.codRubrica = Cliente, .idFatturaEmessa = 0, .riga = a}, letto, Adesso);
    }
    if (chiamante == u"fattura") {
        DocumentoFattura d;
        d.nCodRubrica = Cliente;
        d.nNumeroDocumento = 1;
        d.dDataDocumento = DataDocumento;
        d.righe = {Linea<RigaFattura>(a)};
        d.righeIva = {RigaIva(a)};
        StatoFattura s;
        s.serie = SerieFattura{1, 0, QStringLiteral("Fattura")};
        s.lInserimento = s.lNuovoDocumento = true;
        if (!ArchivioFattureEmesse::Salva(db, d, s, false).lSalvato)
            qFatal("fattura non salvata");
        return d.righe.front().nIdImportoDaFatturare;
    }
    if (chiamante == u"proforma") {
        ArchivioProForma::ProForma pf;
        pf.nCodRubrica = Cliente;
        pf.nNumeroDocumento = 1;
        pf.dDataDocumento = DataDocumento;
        pf.righe = {Linea<ArchivioProForma::RigaProForma>(a)};
        pf.righeIva = {RigaIva(a)};
        ArchivioProForma::Salva(db, pf);
        return pf.righe.front().nIdImportoDaFatturare;
    }
    if (chiamante == u"pratica") {
        const qint32 pratica = m_a->pratica(Cliente, QStringLiteral("Rete"), QDate(2024, 3, 14));
        const qint32 attivita = m_a->attivita(
            pratica,
            {.descrizione = a.rigaInFattura, .importo = a.importo, .siglaIva = a.codSiglaIva, .daAddebitare = true});
        if (ArchivioPratiche(db).TrasferisciAddebiti(pratica) != 1)
            qFatal("attività non trasferita");
        return m_a->valore(QStringLiteral("SELECT IDImportoDaFatturare FROM Interventi WHERE ID = ?"), {attivita})
            .toInt();
    }
    if (chiamante == u"generazione") {
        m_a->InserisciRiga(QStringLiteral("Abbonamenti"), {{"codRubrica", Cliente},
                                                           {"codSiglaProgramma", a.codSiglaPrestazione},
                                                           {"DataInizioAssistenza", QDate(2020, 1, 1)},
                                                           {"Importo03", a.importo.comeVariant()},
                                                           {"ImportiManuali", true},
                                                           {"ModalitaFatturazione", 0}});
        GenerazioneAddebiti::Interlocutore risposte;
        risposte.numeroAddebiti = [](int) { return true; };
        const GenerazioneAddebiti::Risultato r =
            GenerazioneAddebiti(db).Genera({.mese = 3, .anno = 2024, .adesso = [] { return Adesso; }}, risposte);
        if (r.righe.size() != 1)
            qFatal("generazione: %s", qPrintable(r.messaggio + r.causa));
        return r.righe.front().id;
    }
    qFatal("chiamante sconosciuto: %s", qPrintable(chiamante));
}

// ---- A new charge -------------------------------------------------------------------

void TestScritturaAddebito::stessaRiga_data()
{
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<QStringList>("proprie"); // the caller's own columns
    QTest::addColumn<QString>("siglaIva");    // the charge's VAT code as the caller holds it
    // The rate of code 4 set to 5 after the line was entered at 4, before the save.
    QTest::addColumn<bool>("aliquotaCambiata");

    const QStringList fattura = {"IDFatturaEmessa=1", "OrdineRighe=1"};
    const QStringList proForma = {"IDFatturaProForma=1", "OrdineRighe=1"};
    QTest::newRow("rubrica") << "rubrica" << QStringList() << "4" << false;
    QTest::newRow("importi") << "importi" << QStringList() << "4" << false;
    QTest::newRow("fattura") << "fattura" << fattura << "4" << false;
    QTest::newRow("proforma") << "proforma" << proForma << "4" << false;
    // An activity has no service and no account; the program stores its VAT code aligned.
    const QStringList pratica = {"codSiglaPrestazione=''", "CodPianoDeiConti=''"};
    QTest::newRow("pratica") << "pratica" << pratica << "    4" << false;
    // An activity stored with its code as typed (an earlier version, an import): aligned as every charge's.
    QTest::newRow("pratica, sigla non allineata") << "pratica" << pratica << "4" << false;
    const QStringList generazione = {"IDAbbonamento=1", "TipoServizio=3", "InizioPeriodo='2024-03-01'",
                                     "FinePeriodo='2024-12-31'", "RigaInFattura='Consulenza Marzo - Dicembre 2024'"};
    QTest::newRow("generazione") << "generazione" << generazione << "4" << false;
    // The card and the documents keep the rate their line holds; the others
    // take the code's rate at the write.
    QTest::newRow("rubrica, aliquota cambiata") << "rubrica" << QStringList() << "4" << true;
    QTest::newRow("fattura, aliquota cambiata") << "fattura" << fattura << "4" << true;
    QTest::newRow("proforma, aliquota cambiata") << "proforma" << proForma << "4" << true;
    const QStringList aliquotaNuova = {"AliquotaIva=50000"};
    QTest::newRow("importi, aliquota cambiata") << "importi" << aliquotaNuova << "4" << true;
    QTest::newRow("pratica, aliquota cambiata") << "pratica" << pratica + aliquotaNuova << "4" << true;
    QTest::newRow("generazione, aliquota cambiata") << "generazione" << generazione + aliquotaNuova << "4" << true;
}

void TestScritturaAddebito::stessaRiga()
{
    QFETCH(QString, chiamante);
    QFETCH(QStringList, proprie);
    QFETCH(QString, siglaIva);
    QFETCH(bool, aliquotaCambiata);
    RigheRubrica::Addebito a = Consulenza();
    a.codSiglaIva = siglaIva;
    if (aliquotaCambiata)
        m_a->connessione()->Esegui(QStringLiteral("UPDATE SigleIva SET Aliquota = ? WHERE Codice = '    4'"),
                                   {Currency::daUnita(5).comeVariant()});
    const qint32 id = scrivi(chiamante, a);
    QCOMPARE(riga(id), attesa(NuovoAddebito, proprie));
}

// ---- The start-up charge ------------------------------------------------------------

void TestScritturaAddebito::stessoAvviamento_data()
{
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<int>("modalita");        // of the new subscription: 0 in advance, 1 in arrears, 2 once a year
    QTest::addColumn<QStringList>("proprie"); // what its billing mode changes
    QTest::newRow("rubrica, anticipata") << "rubrica" << 0 << QStringList();
    QTest::newRow("abbonamenti, anticipata") << "abbonamenti" << 0 << QStringList();
    QTest::newRow("rubrica, posticipata") << "rubrica" << 1 << QStringList();
    QTest::newRow("abbonamenti, posticipata") << "abbonamenti" << 1 << QStringList();
    // The card charges the start-up quota whatever the billing mode; the
    // subscriptions window charges a subscription billed once a year the year
    // from today.
    QTest::newRow("rubrica, annua") << "rubrica" << 2 << QStringList();
    QTest::newRow("abbonamenti, annua") << "abbonamenti" << 2
                                        << QStringList{"RigaInFattura='Consulenza - Anno 2024'",
                                                       "InizioPeriodo='2024-03-15'", "FinePeriodo='2024-12-31'"};
}

void TestScritturaAddebito::stessoAvviamento()
{
    QFETCH(QString, chiamante);
    QFETCH(int, modalita);
    QFETCH(QStringList, proprie);
    qint32 abbonamento = 0;
    if (chiamante == u"rubrica") {
        ClienteDaSalvare c;
        c.id = m_idCliente;
        c.codice = Cliente;
        c.ragioneSociale = QStringLiteral("Rossi Srl");
        ClienteDaSalvare::Prestazione p;
        p.sigla = QStringLiteral("CONS");
        p.modalita = modalita;
        p.nuovo = p.avviamento = true;
        c.prestazioni = {p};
        abbonamento = SalvataggioRubrica(m_a->connessione(), m_a->cartelle.radice() + QStringLiteral("Allegati/"))
                          .Salva(c)
                          .idPrestazioni.at(0);
    } else {
        Abbonamento a;
        a.codRubrica = Cliente;
        a.riga.sigla = QStringLiteral("CONS");
        a.riga.modalita = modalita;
        abbonamento = ArchivioAbbonamenti(m_a->connessione()).Salva(a, {}, true, Adesso);
    }
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
    QCOMPARE(riga(m_a->valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare")).toInt()),
             attesa(attesa(NuovoAddebito, {"IDAbbonamento=" + QString::number(abbonamento), "TipoServizio=13",
                                           "RigaInFattura='Consulenza - Quota di avviamento'", "Importo=250000"}),
                    proprie));
}

// ---- A stored charge taken again ----------------------------------------------------

void TestScritturaAddebito::stessaModifica_data()
{
    QTest::addColumn<QString>("chiamante");
    QTest::addColumn<QString>("ripresa");     // "modificata", "invariata" or "senza data"
    QTest::addColumn<QStringList>("proprie"); // the caller's own columns, and what the way of taking it changes

    const QStringList fattura = {"IDFatturaEmessa=1", "OrdineRighe=1"};
    const QStringList proForma = {"IDFatturaProForma=1", "OrdineRighe=1"};
    // Its text and amount changed, its rate that of its code now.
    QTest::newRow("rubrica, modificata") << "rubrica"
                                         << "modificata" << QStringList();
    QTest::newRow("importi, modificata") << "importi"
                                         << "modificata" << QStringList();
    QTest::newRow("fattura, modificata") << "fattura"
                                         << "modificata" << fattura;
    QTest::newRow("proforma, modificata") << "proforma"
                                          << "modificata" << proForma;
    // Written again as it was read: a charge of the queue's window takes the
    // rate its code has now, the card's line and a document's line keep the
    // one they hold.
    const QStringList invariata = {"RigaInFattura='Consulenza'", "Importo=1000000"};
    QTest::newRow("rubrica, invariata") << "rubrica"
                                        << "invariata" << invariata + QStringList{"AliquotaIva=220000"};
    QTest::newRow("importi, invariata") << "importi"
                                        << "invariata" << invariata;
    QTest::newRow("fattura, invariata") << "fattura"
                                        << "invariata" << fattura + invariata + QStringList{"AliquotaIva=220000"};
    QTest::newRow("proforma, invariata") << "proforma"
                                         << "invariata" << proForma + invariata + QStringList{"AliquotaIva=220000"};
    // A stored row without DataSistema keeps none (the card gave it the time of its save).
    QTest::newRow("rubrica, senza data") << "rubrica"
                                         << "senza data" << QStringList{"DataSistema=NULL"};
    QTest::newRow("importi, senza data") << "importi"
                                         << "senza data" << QStringList{"DataSistema=NULL"};
    QTest::newRow("fattura, senza data") << "fattura"
                                         << "senza data" << fattura + QStringList{"DataSistema=NULL"};
    QTest::newRow("proforma, senza data") << "proforma"
                                          << "senza data" << proForma + QStringList{"DataSistema=NULL"};
}

void TestScritturaAddebito::stessaModifica()
{
    QFETCH(QString, chiamante);
    QFETCH(QString, ripresa);
    QFETCH(QStringList, proprie);
    // A month's charge of the customer's subscription, written in January at the rate of 22.
    const qint32 abbonamento =
        m_a->InserisciRiga(QStringLiteral("Abbonamenti"), {{"codRubrica", Cliente}, {"codSiglaProgramma", "CONS"}});
    const qint32 id = m_a->InserisciRiga(
        QStringLiteral("ImportiDaFatturare"),
        {{"IDAbbonamento", abbonamento},
         {"codRubrica", Cliente},
         {"codSiglaPrestazione", QStringLiteral("CONS")},
         {"CodSiglaIva", QStringLiteral("    4")},
         {"CodPianoDeiConti", QStringLiteral("R01")},
         {"TipoServizio", 1},
         {"RigaInFattura", QStringLiteral("Consulenza")},
         {"InizioPeriodo", QDate(2024, 1, 1)},
         {"FinePeriodo", QDate(2024, 1, 31)},
         {"Importo", Currency::daUnita(100).comeVariant()},
         {"DataSistema", ripresa == u"senza data" ? QVariant() : QDateTime(QDate(2024, 1, 10), QTime(8, 0))},
         {"AliquotaIva", Currency::daUnita(22).comeVariant()}});
    // Taken as each caller reads it: as the card's list reads it, or as a document's line.
    RigheRubrica::Addebito a = ArchivioGriglieRubrica(m_a->connessione()).Addebiti(Cliente).at(0);
    if (ripresa != u"invariata") {
        a.rigaInFattura = QStringLiteral("Consulenza di gennaio");
        a.importo = Currency::daUnita(120);
        a.aliquotaIva = Currency::daUnita(4);
    }
    QCOMPARE(scrivi(chiamante, a), id);
    const QStringList preso =
        attesa(NuovoAddebito, {"IDAbbonamento=" + QString::number(abbonamento), "TipoServizio=1",
                               "RigaInFattura='Consulenza di gennaio'", "InizioPeriodo='2024-01-01'",
                               "FinePeriodo='2024-01-31'", "Importo=1200000", "DataSistema='2024-01-10 08:00:00'"});
    QCOMPARE(riga(id), attesa(preso, proprie));
}

// ---- A window against another PC --------------------------------------------------

// Customer 7 has two open charges, X "Canone marzo 2024" (100,00) and Y "Spese
// di spedizione" (10,00). A window of this PC reads them: the customer card
// (which loads both) or the charges window (which opens X); another PC, with
// a connection of its own to the same file, works on them through its
// windows' stores; then the window is confirmed. The card, its customer's
// name changed, with its charges as loaded, X removed, or Y changed; the
// charges window with X as read or its text changed. A charge that another
// PC put into a pro-forma or an invoice, took out of a deleted pro-forma or
// changed is neither written back nor deleted: the save is refused naming
// it and nothing of the window's is kept; every table is as the other PC
// left it. The card compares every column of the charges it loaded; the
// charges window the columns its user changed, and keeps another PC's
// change of the others. With no other PC each saves as it always did.
void TestScritturaAddebito::altroPc_data()
{
    QTest::addColumn<QString>("chiamante"); // this PC's window: "rubrica" the card, "importi" the charges window
    QTest::addColumn<QString>("altro");     // what the other PC does after the window read the charges
    QTest::addColumn<QString>("scheda");    // what the window's user confirms
    QTest::addColumn<QString>("rifiuto");   // "" saved

    const QString x = QStringLiteral("Canone marzo 2024");
    const QString modificato = SalvataggioRubrica::MessaggioAddebitoModificato.arg(x);
    const QString fatturato = SalvataggioRubrica::MessaggioAddebitoNonAperto.arg(x);
    for (const char *scheda : {"come caricati", "X tolto", "Y cambiato"})
        QTest::addRow("nessuno, %s", scheda) << "rubrica"
                                             << "nessuno" << scheda << QString();
    for (const char *scheda : {"come caricati", "X tolto"}) {
        QTest::addRow("X in una pro-forma (editor), %s", scheda) << "rubrica"
                                                                 << "proforma" << scheda << modificato;
        QTest::addRow("X e Y in pro-forma (lotto), %s", scheda) << "rubrica"
                                                                << "lotto proforma" << scheda << modificato;
        QTest::addRow("X fatturato, %s", scheda) << "rubrica"
                                                 << "fattura" << scheda << fatturato;
        QTest::addRow("pro-forma di X eliminata conservando gli addebiti, %s", scheda)
            << "rubrica"
            << "proforma eliminata" << scheda << modificato;
    }
    // Also when the card's user changed only another charge.
    for (const char *scheda : {"come caricati", "Y cambiato"}) {
        QTest::addRow("importo di X cambiato, %s", scheda) << "rubrica"
                                                           << "importo" << scheda << modificato;
        QTest::addRow("testo di X cambiato, %s", scheda) << "rubrica"
                                                         << "testo" << scheda << modificato;
    }
    // X gone meanwhile: the card that lists it refuses, the one that removed it saves.
    QTest::addRow("X eliminato, come caricati") << "rubrica"
                                                << "eliminato"
                                                << "come caricati" << fatturato;
    QTest::addRow("X eliminato, X tolto") << "rubrica"
                                          << "eliminato"
                                          << "X tolto" << QString();

    const QString cambiato = ArchivioImportiDaFatturare::MessaggioModificatoDaAltri.arg(x);
    for (const char *scheda : {"X come letto", "X cambiato"}) {
        QTest::addRow("finestra addebiti, nessuno, %s", scheda) << "importi"
                                                                << "nessuno" << scheda << QString();
        QTest::addRow("finestra addebiti, X in una pro-forma (editor), %s", scheda) << "importi"
                                                                                    << "proforma" << scheda << cambiato;
        QTest::addRow("finestra addebiti, X e Y in pro-forma (lotto), %s", scheda)
            << "importi"
            << "lotto proforma" << scheda << cambiato;
        QTest::addRow("finestra addebiti, X fatturato, %s", scheda)
            << "importi"
            << "fattura" << scheda << ArchivioImportiDaFatturare::MessaggioFatturato;
        QTest::addRow("finestra addebiti, pro-forma di X eliminata conservando gli addebiti, %s", scheda)
            << "importi"
            << "proforma eliminata" << scheda << cambiato;
        QTest::addRow("finestra addebiti, X eliminato, %s", scheda)
            << "importi"
            << "eliminato" << scheda << ArchivioImportiDaFatturare::MessaggioEliminato;
        // Another PC's change of a column the user did not change stays.
        QTest::addRow("finestra addebiti, importo di X cambiato, %s", scheda) << "importi"
                                                                              << "importo" << scheda << QString();
    }
    QTest::addRow("finestra addebiti, testo di X cambiato, X come letto") << "importi"
                                                                          << "testo"
                                                                          << "X come letto" << QString();
    QTest::addRow("finestra addebiti, testo di X cambiato, X cambiato") << "importi"
                                                                        << "testo"
                                                                        << "X cambiato" << cambiato;
}

void TestScritturaAddebito::altroPc()
{
    QFETCH(QString, chiamante);
    QFETCH(QString, altro);
    QFETCH(QString, scheda);
    QFETCH(QString, rifiuto);
    const auto db = m_a->connessione();
    const auto addebito = [this](const QString &riga, int euro) {
        return m_a->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                                  {{"codRubrica", Cliente},
                                   {"codSiglaPrestazione", QStringLiteral("CONS")},
                                   {"CodSiglaIva", QStringLiteral("   22")},
                                   {"CodPianoDeiConti", QStringLiteral("R01")},
                                   {"RigaInFattura", riga},
                                   {"Importo", Currency::daUnita(euro).comeVariant()},
                                   {"AliquotaIva", Currency::daUnita(22).comeVariant()},
                                   {"DataSistema", QDateTime(QDate(2024, 3, 1), QTime(8, 0))}});
    };
    const qint32 x = addebito(QStringLiteral("Canone marzo 2024"), 100);
    const qint32 y = addebito(QStringLiteral("Spese di spedizione"), 10);
    // A pro-forma holding the charges given, as its editor saves it on the connection given.
    const auto proForma = [](const std::shared_ptr<tg::Connessione> &c, const std::vector<qint32> &addebiti) {
        ArchivioProForma::ProForma pf;
        pf.nCodRubrica = Cliente;
        pf.nNumeroDocumento = 1;
        pf.dDataDocumento = DataDocumento;
        for (qint32 id : addebiti) {
            const RigheRubrica::Addebito a = ScritturaAddebiti(c, Adesso).Leggi(id)->riga;
            pf.righe.push_back(Linea<ArchivioProForma::RigaProForma>(a));
            pf.righeIva.push_back(RigaIva(a));
        }
        ArchivioProForma::Salva(c, pf);
        return pf.nID;
    };
    const qint32 tenuta = altro == u"proforma eliminata" ? proForma(db, {x}) : 0;

    // The window reads: the card loads the customer, the charges window opens X.
    ClienteDaSalvare c;
    c.id = m_idCliente;
    c.codice = Cliente;
    c.ragioneSociale = QStringLiteral("Rossi Srl (cambiata)");
    c.addebiti = c.addebitiCaricati = ArchivioGriglieRubrica(db).Addebiti(Cliente);
    QCOMPARE(c.addebiti.size(), size_t(2));
    const ImportoDaFatturare letto = *ArchivioImportiDaFatturare(db).Leggi(x);

    // The other PC.
    const auto altroPc = m_a->altroPc();
    const auto cambia = [&](const std::function<void(RigheRubrica::Addebito &)> &cambio) {
        const ImportoDaFatturare suo = *ArchivioImportiDaFatturare(altroPc).Leggi(x);
        ImportoDaFatturare i = suo;
        cambio(i.riga);
        ArchivioImportiDaFatturare(altroPc).Salva(i, suo, Adesso);
    };
    if (altro == u"proforma") {
        proForma(altroPc, {x});
    } else if (altro == u"lotto proforma") {
        LottiDocumenti::Selezione s;
        s.tipo = LottiDocumenti::TipoLotto::ProForma;
        s.dData = DataDocumento;
        s.nPrimoNumero = 1;
        s.azienda = LottiDocumenti::ValoriAzienda::DaAzienda();
        LottiDocumenti::MotoreLotti::Interlocutore lotto;
        lotto.conferma = [](const QString &, int) { return true; };
        const auto r = LottiDocumenti::MotoreLotti(altroPc).Esegui(s, lotto);
        QVERIFY2(r.esito == LottiDocumenti::MotoreLotti::Esito::Eseguito, qPrintable(r.messaggio + r.causa));
    } else if (altro == u"fattura") {
        DocumentoFattura d;
        d.nCodRubrica = Cliente;
        d.nNumeroDocumento = 1;
        d.dDataDocumento = DataDocumento;
        const RigheRubrica::Addebito a = ScritturaAddebiti(altroPc, Adesso).Leggi(x)->riga;
        d.righe = {Linea<RigaFattura>(a)};
        d.righeIva = {RigaIva(a)};
        StatoFattura st;
        st.serie = SerieFattura{1, 0, QStringLiteral("Fattura")};
        st.lInserimento = st.lNuovoDocumento = true;
        QVERIFY(ArchivioFattureEmesse::Salva(altroPc, d, st, false).lSalvato);
    } else if (altro == u"proforma eliminata") {
        ArchivioProForma::Elimina(altroPc, tenuta, true);
    } else if (altro == u"eliminato") {
        ArchivioImportiDaFatturare(altroPc).Elimina(x);
    } else if (altro == u"importo") {
        cambia([](RigheRubrica::Addebito &a) { a.importo = Currency::daUnita(120); });
    } else if (altro == u"testo") {
        cambia([](RigheRubrica::Addebito &a) { a.rigaInFattura = QStringLiteral("Canone di marzo 2024"); });
    }
    const QStringList tabelle = {QStringLiteral("Rubrica"), QStringLiteral("ImportiDaFatturare"),
                                 QStringLiteral("FattureProForma"), QStringLiteral("FattureEmesse")};
    QStringList prima;
    for (const QString &t : tabelle)
        prima += m_a->tabellaRegistrata(t);
    const QStringList primaX = m_a->rigaRegistrata(QStringLiteral("ImportiDaFatturare"), x);
    const QStringList primaY = m_a->rigaRegistrata(QStringLiteral("ImportiDaFatturare"), y);

    // The window is confirmed.
    QStringList cambiX, cambiY; // the user's changes of X and Y, as stored
    QString motivo;
    try {
        if (chiamante == u"rubrica") {
            if (scheda == u"X tolto")
                c.addebiti.erase(c.addebiti.begin());
            else if (scheda == u"Y cambiato")
                c.addebiti[1].rigaInFattura = QStringLiteral("Spese di spedizione urgente");
            if (scheda == u"Y cambiato")
                cambiY = {QStringLiteral("RigaInFattura='Spese di spedizione urgente'")};
            SalvataggioRubrica(db, m_a->cartelle.radice() + QStringLiteral("Allegati/")).Salva(c);
        } else {
            ImportoDaFatturare importo = letto;
            if (scheda == u"X cambiato") {
                importo.riga.rigaInFattura = QStringLiteral("Canone marzo 2024, rivisto");
                cambiX = {QStringLiteral("RigaInFattura='Canone marzo 2024, rivisto'")};
            }
            QCOMPARE(ArchivioImportiDaFatturare(db).Salva(importo, letto, Adesso), x);
        }
    } catch (const Errore &e) {
        motivo = e.Descrizione();
    }
    QCOMPARE(motivo, rifiuto);
    if (!rifiuto.isEmpty()) {
        QStringList dopo;
        for (const QString &t : tabelle)
            dopo += m_a->tabellaRegistrata(t);
        QCOMPARE(dopo, prima);
        return;
    }
    QCOMPARE(m_a->valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE ID = ?"), {m_idCliente}).toString(),
             chiamante == u"rubrica" ? QStringLiteral("Rossi Srl (cambiata)") : QStringLiteral("Rossi Srl"));
    QCOMPARE(m_a->rigaRegistrata(QStringLiteral("ImportiDaFatturare"), x),
             scheda == u"X tolto" ? QStringList() : attesa(primaX, cambiX));
    QCOMPARE(m_a->rigaRegistrata(QStringLiteral("ImportiDaFatturare"), y), attesa(primaY, cambiY));
}

PROVA_MAIN(TestScritturaAddebito)
} // namespace tst_scritturaaddebito

#include "tst_scritturaaddebito.moc"
