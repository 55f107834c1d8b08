// The received packages taken into a company: the naming and classification
// rules as tables, then real loads of real zip files (left in the shared
// work folder with their MultiDiarioFlussiSDI rows in a real GestioneFE.db)
// into a real company: what is recorded, filed, flagged and reported, the
// packages that cannot be read, the load without a delegation, a load rolled
// back, and once through the company opening.

#include "support/AziendaFE.h"
#include "support/CertificatiDiProva.h"
#include "support/FattureDiProva.h"
#include "support/NotificheDiProva.h"
#include "support/ZipDiProva.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "database/mStruttureMDB.h"
#include "einvoice/LetturaDocumento.h"
#include "sdi/FlussiRicevutiFE.h"
#include "sdi/FlussiSdIFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/ServiziSdi.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace tst_flussiricevutife {

namespace tg = tqGestioneTabelle;
namespace fr = FlussiRicevutiFE;
namespace fdp = FattureDiProva;

namespace {

// init() writes this code in the settings and pacchetto() in the journal rows, so the two agree;
// the delegation file of aperturaAzienda() is named after it as well.
const QString Casella = QStringLiteral("CASELLA01");
// Serves as both tax code and VAT number of the company, and as the identifier by which a journal
// row belongs to it.
const QString CfAzienda = QStringLiteral("01234567897");
// The third and fourth fields carry the date and time that the load records for the files: 2026090
// is day 90 of 2026, that is 31 March (31 + 28 + 31), and 1015 is 10:15. The load takes names in
// descending order, so Pacchetto2 goes before Pacchetto1; several tests depend on that.
const QString Pacchetto1 = QStringLiteral("01234567897.001.2026090.1015.001.zip");
const QString Pacchetto2 = QStringLiteral("01234567897.002.2026090.1015.001.zip");

// A document with the identifiers of its two parties and its type, as the classification reads it.
QString documento(const QString &fornitore, const QString &clienteIva, const QString &clienteCf,
                  const QString &tipo = QStringLiteral("TD01"))
{
    // An empty identifier leaves its element out altogether rather than writing it empty, so the
    // table can describe a customer with a VAT number, with a tax code, with both or with neither.
    QString cessionario = QStringLiteral("<CessionarioCommittente><DatiAnagrafici>");
    if (!clienteIva.isEmpty())
        cessionario +=
            QStringLiteral("<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%1</IdCodice></IdFiscaleIVA>").arg(clienteIva);
    if (!clienteCf.isEmpty())
        cessionario += QStringLiteral("<CodiceFiscale>%1</CodiceFiscale>").arg(clienteCf);
    cessionario += QStringLiteral("</DatiAnagrafici></CessionarioCommittente>");
    // The customer's block is already complete here, and the three-argument arg() fills the places
    // in one pass, so a percent sign inside a value is not taken for another place.
    return QStringLiteral("<p:FatturaElettronica versione=\"FPR12\"><FatturaElettronicaHeader><CedentePrestatore>"
                          "<DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%1</IdCodice></IdFiscaleIVA>"
                          "</DatiAnagrafici></CedentePrestatore>%2</FatturaElettronicaHeader><FatturaElettronicaBody>"
                          "<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>%3</TipoDocumento>"
                          "</DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody></p:FatturaElettronica>")
        .arg(fornitore, cessionario, tipo);
}

// A missing file and an empty one both give an empty array, so a comparison with expected bytes
// fails in either case.
QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folder first, since FattureFE may not exist yet when a test puts a file
// there. A failed QVERIFY returns from this helper alone: the calling test goes on, although it is
// already marked as failed.
void scrivi(const QString &file, const QByteArray &dati)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// A received invoice from a supplier to the company.
fdp::Fattura ricevuta(const QString &pivaFornitore, const QString &numero)
{
    fdp::Fattura f;
    // The number goes into the supplier's name too, so a recorded row can be traced to its
    // invoice: FR-7 gives "Fornitore FR-7 S.r.l.".
    f.cedente = QStringLiteral("Fornitore %1 S.r.l.").arg(numero);
    f.partitaIvaCedente = pivaFornitore;
    f.cessionario = QStringLiteral("Studio Dolvenstra Srl");
    f.partitaIvaCessionario = CfAzienda;
    f.numero = numero;
    f.data = QStringLiteral("2026-03-20");
    return f;
}

// A notification of SdI for an own e-invoice.
fdp::Notifica notifica(fdp::TipoNotifica tipo, const QString &fileFattura, const QString &descrizione)
{
    fdp::Notifica n;
    n.tipo = tipo;
    // This is the name of the invoice that the notification speaks of. The notification's own file
    // name is chosen where it is put into a zip.
    n.nomeFile = fileFattura;
    n.descrizioneErrore = descrizione;
    return n;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test, so every
// case starts from a new company with its own folders and databases. A load test queues packages
// with pacchetto(), runs importa(), then looks at the company database, GestioneFE.db, the
// folders, the messages shown and the reports collected. Settings, paths, connections and services
// are shared by the process, which is why init() sets them again.
class TestFlussiRicevutiFE : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void linkHtml_data();
    void linkHtml();
    void leggiXmlFattura_data();
    void leggiXmlFattura();
    void classificaDocumento_data();
    void classificaDocumento();
    void fatturaReverseCharge_data();
    void fatturaReverseCharge();
    void nomeFileBreve_data();
    void nomeFileBreve();
    void nomeFileUnivoco_data();
    void nomeFileUnivoco();
    void nomeXmlRicevuto_data();
    void nomeXmlRicevuto();

    void caricamentoCompleto();
    void notificheDiScarto_data();
    void notificheDiScarto();
    void nomiDiversiSoloNelleMaiuscole();
    void pacchettiNonLeggibili_data();
    void pacchettiNonLeggibili();
    void nomiECollegamenti();
    void cartellaAlPostoDelFile();
    void senzaDelega();
    void senzaPacchetti();
    void caricamentoAnnullato();
    void aperturaAzienda();

private:
    // The folder helpers need a live m_a, so they can be used only between init() and cleanup().
    // They end with a slash because file names are appended directly.
    QString tempFE() const { return m_a->cartelle.fe() + QStringLiteral("TempFEVelmorasti/"); }
    QString datiDaSDI() const { return m_a->cartellaAzienda() + QStringLiteral("DatiDaSDI/"); }
    QString fattureFE() const { return m_a->cartellaAzienda() + QStringLiteral("FattureFE/"); }
    QString fileFE() const { return m_a->cartelle.fe() + QStringLiteral("GestioneFE.db"); }
    // A MultiDiarioFlussiSDI row (not taken) and, unless voci is empty, its zip in the work folder.
    qint32 pacchetto(const QString &nome, const QList<ZipDiProva::Voce> &voci,
                     const QString &azienda = QStringLiteral("01234567897"));
    // Reads the flag from the database file by its path, not through the company's connection, so
    // it shows what the load left in GestioneFE.db. pacchetto() writes it as 0.
    bool preso(qint32 id) const
    {
        return AziendaDiProva::Leggi(fileFE(), QStringLiteral("SELECT Inviato FROM MultiDiarioFlussiSDI WHERE ID = ?"),
                                     {id})
            .toBool();
    }
    // Despite the name it returns whatever single integer the query gives, also an ID or a link
    // whose sign matters. A null value reads as 0, so a test on a link checks for a value above
    // zero.
    qint64 conta(const QString &sql, const QVariantList &valori = {}) const
    {
        return m_a->connessione()->Valore(sql, valori).toLongLong();
    }
    // Loads through the company session's call, as the opening does.
    void importa() { FlussiSdIFE::Istanza().ImportaFlussiRicevuti(CfAzienda, mDittaInLinea::ConnessioneAzienda); }
    void delega(bool lDelega);

    std::unique_ptr<AziendaFE> m_a;
    // Filled by the handler that init() installs, one entry per report; a report can run over
    // several lines, the first of which names the package.
    QStringList m_segnalazioni;
    // The handler in force before init(), handed back in cleanup() because ours captures this
    // object.
    ServiziSdi::SegnalazioneAssistenza m_segnalazionePrecedente;
};

void TestFlussiRicevutiFE::initTestCase()
{
    LetturaDocumento::RegistraServizio();
    // The clock is fixed on 2 April 2026 at 9:30, after the 1 April date of the journal rows and
    // the dates in the package names, so the results do not depend on the day the tests run.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 4, 2), QTime(9, 30)); });
}

// The order matters: the company comes first because the paths are taken from it, then the paths,
// then the databases created and opened under them, and last the settings and services that the
// load consults.
void TestFlussiRicevutiFE::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_a->completa();
    QString codice = m_a->Codice;
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    // These are the same folders that the helpers above return, so what a test writes through
    // tempFE() or fattureFE() is what the load finds.
    tg::Percorso(tg::PercorsoTempFE, tempFE());
    tg::Percorso(tg::PercorsoStoricoFE, m_a->cartelle.fe() + QStringLiteral("StoricoFEVelmorasti/"));
    tg::Percorso(tg::PercorsoDatiDaSDI, datiDaSDI());
    tg::Percorso(tg::PercorsoFattureFE, fattureFE());
    QDir().mkpath(tempFE());
    mStruttureMDB::StrutturaGestioneFE();
    mStruttureMDB::StrutturaCatalogoDitte();
    // The catalogue connection must be open before the next statement, and delega() uses it later.
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
    // The company starts with its delegation granted; senzaDelega() is the test that withdraws it.
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("INSERT INTO ElencoAziende (Codice, Descrizione, Chiave, Delega) VALUES (?, ?, ?, 1)"),
                {codice, QStringLiteral("Studio Dolvenstra Srl"), QStringLiteral("STUDIO DOLVENSTRA")});
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario"), Casella);
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IntestatarioServizio"),
                              QStringLiteral("Studio Dolvenstra Srl"));
    // The data are copied, changed in two fields and written back, so the rest of the company's
    // data stays as it was. Both identifiers get the same value, and an invoice is then recognised
    // as the company's by either.
    auto dati = mDittaInLinea::DatiAzienda();
    dati.CodiceFiscaleAzienda = CfAzienda;
    dati.IdCodiceAzienda = CfAzienda;
    mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio Dolvenstra Srl"));
    // Reports to the support service depend on this switch; pacchettiNonLeggibili() turns it off
    // to show that they stop.
    ServiziAzienda::ImpostaCollegamentoSDI(true);
    m_segnalazioni.clear();
    // The setter returns the handler it replaces, which is kept for cleanup().
    m_segnalazionePrecedente =
        ServiziSdi::ImpostaSegnalazioneAssistenza([this](const QString &testo) { m_segnalazioni << testo; });
    // Files extracted by an earlier case would otherwise still be there and could be mistaken for
    // those of the current package.
    QDir(mFatturaElettronica::CartellaRicezione()).removeRecursively();
}

// The handler and the switch are put back before the company goes, so nothing of this case reaches
// the next one.
void TestFlussiRicevutiFE::cleanup()
{
    ServiziSdi::ImpostaSegnalazioneAssistenza(m_segnalazionePrecedente);
    ServiziAzienda::ImpostaCollegamentoSDI(false);
    m_a.reset();
}

// With no entries just the journal row is added: the package is then missing, unless the test has
// written a file of that name itself.
qint32 TestFlussiRicevutiFE::pacchetto(const QString &nome, const QList<ZipDiProva::Voce> &voci, const QString &azienda)
{
    if (!voci.isEmpty())
        ZipDiProva::Scrivi(tempFE() + nome, voci);
    // The row has flow type 2, the one the load tests count in the company's journal, and Inviato
    // 0, which means still to be taken. Its date, 1 April 2026 at 8:00, differs on purpose from
    // the one in the package names.
    AziendaDiProva::Esegui(
        fileFE(),
        QStringLiteral("INSERT INTO MultiDiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                       "IdentificativoFiscaleAzienda, NumeroRegistrazioneProgramma, "
                       "CodiceProgramma, Inviato, Info) VALUES (?, ?, 2, ?, ?, 'Velmorasti', 0, '')"),
        {nome, QStringLiteral("2026-04-01 08:00:00"), azienda, Casella});
    // The row just inserted has the highest ID, so the maximum is the one to return as long as
    // nobody else writes to this file.
    return AziendaDiProva::Leggi(fileFE(), QStringLiteral("SELECT MAX(ID) FROM MultiDiarioFlussiSDI")).toInt();
}

// The update has no condition and so touches every company in the catalogue. The change goes
// through the open connection, and the next importa() sees it.
void TestFlussiRicevutiFE::delega(bool lDelega)
{
    tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo)
        .Esegui(QStringLiteral("UPDATE ElencoAziende SET Delega = ?"), {lDelega});
}

// ---- Helpers ---------------------------------------------------------------------------

void TestFlussiRicevutiFE::linkHtml_data()
{
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("pagina") << "https://www.esempio.it/a.pdf"
                            << "Apri"
                            << "<a href=\"https://www.esempio.it/a.pdf\" target=\"_blank\">Apri</a>";
    // The text is taken as HTML and goes in unchanged, tags included; a caller with plain text has
    // to escape it first.
    QTest::newRow("file e testo HTML") << "file:///srv/FE/esito.xml"
                                       << "<b>Esito</b>"
                                       << "<a href=\"file:///srv/FE/esito.xml\" target=\"_blank\"><b>Esito</b></a>";
    // Empty input still gives a complete anchor, not an empty string.
    QTest::newRow("vuoti") << ""
                           << ""
                           << "<a href=\"\" target=\"_blank\"></a>";
    // Quotes in the address become &quot;, since a bare one would close the href attribute and
    // turn the rest into attributes of the tag.
    QTest::newRow("virgolette nell'indirizzo") << "a\" onclick=\"x"
                                               << "t"
                                               << "<a href=\"a&quot; onclick=&quot;x\" target=\"_blank\">t</a>";
}

void TestFlussiRicevutiFE::linkHtml()
{
    QFETCH(QString, indirizzo);
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(fr::LinkHtml(indirizzo, testo), atteso);
}

void TestFlussiRicevutiFE::leggiXmlFattura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("fattura");
    const fdp::Fattura f = ricevuta(QStringLiteral("11111111111"), QStringLiteral("7"));
    QTest::newRow("fattura") << "IT11111111111_00001.xml" << fdp::Byte(f) << true;
    // Same invoice with the namespace prefix removed from its elements: recognition must not hang
    // on the prefix.
    fdp::Fattura senzaPrefisso = f;
    senzaPrefisso.prefisso.clear();
    QTest::newRow("fattura senza prefisso") << "IT11111111111_00002.xml" << fdp::Byte(senzaPrefisso) << true;
    QTest::newRow("notifica") << "IT01234567897_0000A_RC_001.xml"
                              << NotificheDiProva::Notifica(QStringLiteral("RC")).toUtf8() << false;
    QTest::newRow("altro xml") << "altro.xml" << QByteArray("<?xml version=\"1.0\"?><Elenco/>") << false;
    QTest::newRow("percorso vuoto") << "" << QByteArray() << false;
    // Empty contents mean that the test writes no file, so this path leads nowhere. The answer is
    // an empty text, the same as for an XML that is not an invoice.
    QTest::newRow("file mancante") << "mancante.xml" << QByteArray() << false;
}

void TestFlussiRicevutiFE::leggiXmlFattura()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, fattura);
    // For the empty name the path itself must stay empty; joined to the root it would point to a
    // folder and test something else.
    const QString percorso = nome.isEmpty() ? QString() : m_a->cartelle.radice() + nome;
    if (!contenuto.isEmpty())
        scrivi(percorso, contenuto);
    const QString testo = fr::LeggiXmlFattura(percorso);
    QCOMPARE(!testo.isEmpty(), fattura);
    // For a real invoice the result must equal what the document reader gives for the same file,
    // so the function adds a filter and does not alter the text.
    if (fattura)
        QCOMPARE(testo, LetturaDocumento::LeggiDocumentoXml(percorso, true));
}

void TestFlussiRicevutiFE::classificaDocumento_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QString>("piva");
    QTest::addColumn<int>("tipo");
    const QString p = QStringLiteral("01234567897");
    const QString altro = QStringLiteral("09876543210");
    // The expected codes are 1 for an issued invoice, 2 for a received one, 3 and 4 for an issued
    // and a received credit note, 0 when the company is neither party. Both TD04 and TD08 count as
    // credit notes.
    QTest::newRow("emessa") << documento(p, altro, QString()) << p << p << 1;
    QTest::newRow("nota di credito emessa") << documento(p, altro, QString(), "TD04") << p << p << 3;
    QTest::newRow("TD08 emessa") << documento(p, altro, QString(), "TD08") << p << p << 3;
    QTest::newRow("ricevuta per partita iva") << documento(altro, p, QString()) << p << p << 2;
    QTest::newRow("ricevuta per codice fiscale")
        << documento(altro, QString(), "RSSMRA80A01D704X") << "RSSMRA80A01D704X" << p << 2;
    QTest::newRow("nota di credito ricevuta") << documento(altro, p, QString(), "TD04") << p << p << 4;
    // When the company is on both sides the customer's side wins, so a self-addressed invoice
    // counts as received.
    QTest::newRow("azienda da entrambe le parti") << documento(p, p, QString()) << p << p << 2;
    QTest::newRow("nessuna delle due") << documento(altro, "11111111111", QString()) << p << p << 0;
    // The tax code is compared only if the customer has no VAT number. Here it is the company's
    // own, but the VAT number 11111111111 is another's, so the result is 0.
    QTest::newRow("codice fiscale ignorato quando c'è la partita iva")
        << documento(altro, "11111111111", p) << p << p << 0;
    // Two empty identifiers must not count as equal, or a company without data would own every
    // invoice whose customer has none.
    QTest::newRow("azienda senza dati, cliente senza identificativi") << documento(altro, QString(), QString()) << ""
                                                                      << "" << 0;
    // Blanks around an identifier are dropped before the comparison; the supplier " 01234567897 "
    // still matches.
    QTest::newRow("spazi intorno") << documento(" " + p + " ", altro, QString()) << p << p << 1;
}

void TestFlussiRicevutiFE::classificaDocumento()
{
    QFETCH(QString, xml);
    QFETCH(QString, cf);
    QFETCH(QString, piva);
    QFETCH(int, tipo);
    // The tax code goes first and the VAT number second. They differ only in the row on the tax
    // code, so that row alone would notice a swap.
    QCOMPARE(int(fr::ClassificaDocumento(xml, {cf, piva})), tipo);
}

void TestFlussiRicevutiFE::fatturaReverseCharge_data()
{
    QTest::addColumn<QString>("natura");
    QTest::addColumn<bool>("cedente");
    QTest::addColumn<bool>("reverse");
    // Codes of the N6 family count whatever their second digit, as N6.1 and N6.9 show; N2.2 does
    // not.
    QTest::newRow("N6.1") << "N6.1" << true << true;
    QTest::newRow("N6.9") << "N6.9" << true << true;
    QTest::newRow("N2.2") << "N2.2" << true << false;
    QTest::newRow("N6 senza cedente") << "N6.1" << false << false;
}

void TestFlussiRicevutiFE::fatturaReverseCharge()
{
    QFETCH(QString, natura);
    QFETCH(bool, cedente);
    QFETCH(bool, reverse);
    fdp::Fattura f = ricevuta(QStringLiteral("11111111111"), QStringLiteral("1"));
    f.linee = {fdp::Linea{QStringLiteral("Materiale edile"), 100, 50000, 0, natura}};
    QString testo = fdp::Testo(f);
    // Opening and closing tags are renamed together, so the XML stays well formed but no longer
    // has a supplier element. The answer must then be false, even with N6.1 on the line.
    if (!cedente)
        testo.replace(QStringLiteral("CedentePrestatore"), QStringLiteral("Cedente"));
    QCOMPARE(fr::FatturaReverseCharge(testo), reverse);
}

void TestFlussiRicevutiFE::nomeFileBreve_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("breve");
    QTest::newRow("nome di SdI") << "IT01234567890_00001.xml"
                                 << "IT01234567890_00001.xml";
    // A prefix is dropped when it is two digits and an underscore. The next two rows are the near
    // misses: a digit and a letter, and two digits with no underscore after them, which both stay.
    QTest::newRow("due cifre in testa") << "12_IT01234567890_00001.xml"
                                        << "IT01234567890_00001.xml";
    QTest::newRow("una cifra sola") << "1A_IT01234567890_00001.xml"
                                    << "1A_IT01234567890_00001.xml";
    QTest::newRow("cifre senza trattino") << "12IT0123.xml"
                                          << "12IT0123.xml";
    // Longer names keep their last 40 characters, extension included. This one has 55, so the
    // first 15 go: the eleven of "ABCDEFGHIJ_" and the digits 0123.
    QTest::newRow("ultimi 40") << "ABCDEFGHIJ_0123456789012345678901234567890123456789.xml"
                               << "456789012345678901234567890123456789.xml";
}

void TestFlussiRicevutiFE::nomeFileBreve()
{
    QFETCH(QString, nome);
    QFETCH(QString, breve);
    QCOMPARE(fr::NomeFileBreve(nome), breve);
    QVERIFY(fr::NomeFileBreve(nome).size() <= 40);
}

void TestFlussiRicevutiFE::nomeFileUnivoco_data()
{
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    // A letter is put in after the underscore even when the folder is empty; the plain name is not
    // offered. With A taken, the next row gets B.
    QTest::newRow("cartella vuota") << QStringList{} << "IT01234567890_00001.xml"
                                    << "IT01234567890_A00001.xml";
    QTest::newRow("A presa") << QStringList{"IT01234567890_A00001.xml"} << "IT01234567890_00001.xml"
                             << "IT01234567890_B00001.xml";
    // The short name is made first, so 07_ disappears; the letter then goes in after both
    // remaining underscores, giving IT0123_A00001_AX.xml.
    QTest::newRow("prefisso tolto, due trattini") << QStringList{} << "07_IT0123_00001_X.xml"
                                                  << "IT0123_A00001_AX.xml";
    // With the 26 letters from A to Z in use no name is left, and the result is empty; a caller
    // has to allow for that.
    QStringList tutte;
    for (char c = 'A'; c <= 'Z'; ++c)
        tutte << QStringLiteral("IT01234567890_") + QLatin1Char(c) + QStringLiteral("00001.xml");
    QTest::newRow("tutte prese") << tutte << "IT01234567890_00001.xml"
                                 << "";
}

void TestFlussiRicevutiFE::nomeFileUnivoco()
{
    QFETCH(QStringList, presenti);
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    for (const QString &p : presenti)
        scrivi(fattureFE() + p, "x");
    QCOMPARE(fr::NomeFileUnivoco(nome, fattureFE()), atteso);
    // Without a folder the answer must be the same, because the default is the FattureFE path that
    // init() has set.
    QCOMPARE(fr::NomeFileUnivoco(nome), atteso); // slot 19
}

void TestFlussiRicevutiFE::nomeXmlRicevuto_data()
{
    QTest::addColumn<QStringList>("diario");
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QString>("atteso");
    const QString f = QStringLiteral("IT01234567890_0000a.xml");
    // An empty result means that the received name can be used as it is. That holds for a name not
    // yet in the journal and for one recorded with exactly the same letters, as in the next row.
    QTest::newRow("mai visto") << QStringList{} << QStringList{} << "";
    QTest::newRow("già registrato così") << QStringList{f} << QStringList{} << "";
    // The journal has the name with a capital A at the end, so 0000a is another file whose name
    // differs only in case. It gets a variant of its own, A0000a.
    QTest::newRow("registrato con altre maiuscole")
        << QStringList{"IT01234567890_0000A.xml"} << QStringList{} << "IT01234567890_A0000a.xml";
    // C0000a is already recorded, so it is returned again, although B would be free. This is how a
    // file received twice is recognised under the name it got the first time.
    QTest::newRow("variante registrata prima") << QStringList{"IT01234567890_0000A.xml", "IT01234567890_C0000a.xml"}
                                               << QStringList{"IT01234567890_A0000a.xml"} << "IT01234567890_C0000a.xml";
    // The whole name is compared without regard to case, extension too. Variant A is not in the
    // journal but its file is in the folder, so B is taken.
    QTest::newRow("variante A già in cartella")
        << QStringList{"it01234567890_0000A.XML"} << QStringList{"IT01234567890_A0000a.xml"}
        << "IT01234567890_B0000a.xml";
}

void TestFlussiRicevutiFE::nomeXmlRicevuto()
{
    QFETCH(QStringList, diario);
    QFETCH(QStringList, presenti);
    QFETCH(QString, atteso);
    // The detail rows below need a package row to belong to, hence this one.
    const qint32 id = m_a->inserisci(QStringLiteral("DiarioFlussiSDI"), {{"NomeFileZip", Pacchetto1},
                                                                         {"DataOra", "2026-04-01 08:00:00"},
                                                                         {"TipoFlusso", 2},
                                                                         {"ZipDaInviare", false},
                                                                         {"Inviato", false},
                                                                         {"FlagTest", false},
                                                                         {"Info", ""}});
    for (const QString &n : diario)
        m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"), {{"IDDiarioFlussoSDI", id}, {"NomeFileXml", n}});
    for (const QString &p : presenti)
        scrivi(fattureFE() + p, "x");
    QCOMPARE(fr::NomeXmlRicevuto(mDittaInLinea::ConnessioneAzienda, QStringLiteral("IT01234567890_0000a.xml")), atteso);
}

// ---- Loads -------------------------------------------------------------------------------

void TestFlussiRicevutiFE::caricamentoCompleto()
{
    // Two own e-invoices in the register: A will be rejected, B delivered.
    AziendaFE::Registro b;
    // Invoice A, IT01234567897_0000A.xml, comes with the test company; only B has to be added to
    // the register.
    b.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
    b.ProgressivoInvio = QStringLiteral("0000B");
    const qint32 idB = m_a->registro(b);
    const qint32 idA0 =
        m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile = 'IT01234567897_0000A.xml'"))
            .value(QStringLiteral("ID"))
            .toInt();
    const qint64 emessaA = m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {idA0})
                               .value(QStringLiteral("IDFatturaEmessa"))
                               .toLongLong();
    // The link has to start above zero: a rejection changes its sign, and with 0 the later
    // comparison would pass without any change.
    QVERIFY(emessaA > 0);

    fdp::Fattura fpr = ricevuta(QStringLiteral("11111111111"), QStringLiteral("FR-7"));
    // The N6.3 line makes this the invoice that must be recorded with XMLReverse true.
    fpr.linee = {fdp::Linea{QStringLiteral("Opere edili"), 100, 120000, 0, QStringLiteral("N6.3")}};
    // Here the company is the supplier, so the load must classify the invoice as issued and record
    // the customer as the other party.
    fdp::Fattura fpa;
    fpa.formato = QStringLiteral("FPA12");
    fpa.partitaIvaCedente = CfAzienda;
    fpa.cedente = QStringLiteral("Studio Dolvenstra Srl");
    fpa.cessionario = QStringLiteral("Comune di Forlì");
    fpa.partitaIvaCessionario = QStringLiteral("00606620409");
    fpa.numero = QStringLiteral("12");
    fpa.data = QStringLiteral("2026-03-15");

    // A signed received invoice, made with the real openssl.
    const QString firmata = m_a->cartelle.radice() + QStringLiteral("firma/");
    CertificatiDiProva certificati(firmata + QStringLiteral("cert"));
    QVERIFY2(certificati.Crea(), qPrintable(certificati.Errore()));
    fdp::Fattura p7m = ricevuta(QStringLiteral("22222222222"), QStringLiteral("44/B"));
    QVERIFY(fdp::Scrivi(p7m, firmata + QStringLiteral("IT22222222222_00002.xml")));
    // The signed file is packed as it is, so the load has to read the invoice inside the signature
    // to find its number and type.
    QVERIFY(certificati.FirmaP7m(firmata + QStringLiteral("IT22222222222_00002.xml"),
                                 firmata + QStringLiteral("IT22222222222_00002.xml.p7m")));

    // The code after the invoice's name and the number after that, NS and 001, are what the load
    // records as type and progressive.
    const QString nsA = QStringLiteral("IT01234567897_0000A_NS_001.xml");
    const QString rcB = QStringLiteral("IT01234567897_0000B_RC_001.xml");
    const qint32 p1 = pacchetto(
        Pacchetto1,
        {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"), fdp::Byte(fpr)),
         ZipDiProva::File(QStringLiteral("IT01234567897_0000X.xml"), fdp::Byte(fpa)),
         ZipDiProva::File(nsA, fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto, "IT01234567897_0000A.xml",
                                                  "File non conforme al formato")))});
    // The last two entries are neither invoice nor notification: an empty file, which is reported,
    // and an XML of another kind, which is passed over in silence.
    const qint32 p2 = pacchetto(
        Pacchetto2,
        {ZipDiProva::File(rcB, fdp::Byte(notifica(fdp::TipoNotifica::RicevutaConsegna, "IT01234567897_0000B.xml", ""))),
         ZipDiProva::File(QStringLiteral("IT22222222222_00002.xml.p7m"),
                          leggi(firmata + QStringLiteral("IT22222222222_00002.xml.p7m"))),
         ZipDiProva::File(QStringLiteral("vuoto.xml"), QByteArray()),
         ZipDiProva::File(QStringLiteral("elenco.xml"),
                          QByteArray("<?xml version=\"1.0\"?><Elenco><Voce/></Elenco>"))});
    // Same folder and same journal, but the row belongs to another tax code, so this load must
    // leave it alone.
    const qint32 altra =
        pacchetto(QStringLiteral("09999999999.001.2026090.1015.001.zip"),
                  {ZipDiProva::File(QStringLiteral("x.xml"), QByteArray("<x/>"))}, QStringLiteral("09999999999"));

    importa();

    // The packages, newest name first, and every file.
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDI WHERE TipoFlusso = 2 AND NOT ZipDaInviare AND NOT Inviato"),
             2);
    // Gives an empty map when no row has that name, which is how the files that must not be
    // recorded are checked.
    const auto riga = [this](const QString &nome) {
        return m_a->leggiRiga(QStringLiteral("DiarioFlussiSDIDettagli"), QStringLiteral("NomeFileXml = ?"), {nome});
    };
    const auto r1 = riga(QStringLiteral("IT11111111111_00001.xml"));
    QCOMPARE(r1.value("XMLTipoFE").toInt(), 2);
    QCOMPARE(r1.value("XMLNominativo").toString(), QStringLiteral("Fornitore FR-7 S.r.l."));
    QCOMPARE(r1.value("XMLPartitaIva").toString(), QStringLiteral("11111111111"));
    QCOMPARE(r1.value("XMLNumeroFattura").toString(), QStringLiteral("FR-7"));
    QCOMPARE(r1.value("XMLDataFattura").toDate(), QDate(2026, 3, 20));
    QCOMPARE(r1.value("XMLReverse").toBool(), true);
    // The date comes from the package name, day 90 at 10:15, and not from the journal row, which
    // says 1 April at 8:00.
    QCOMPARE(r1.value("DataOraXml").toDateTime(), QDateTime(QDate(2026, 3, 31), QTime(10, 15)));
    const auto r2 = riga(QStringLiteral("IT01234567897_0000X.xml"));
    QCOMPARE(r2.value("XMLTipoFE").toInt(), 1);
    // The name and VAT number recorded are those of the other party: the supplier for the received
    // invoice above, the customer for this issued one.
    QCOMPARE(r2.value("XMLNominativo").toString(), QStringLiteral("Comune di Forlì"));
    QCOMPARE(r2.value("XMLPartitaIva").toString(), QStringLiteral("00606620409"));
    QCOMPARE(r2.value("XMLReverse").toBool(), false);
    const auto r3 = riga(QStringLiteral("IT22222222222_00002.xml.p7m"));
    QCOMPARE(r3.value("XMLTipoFE").toInt(), 2);
    QCOMPARE(r3.value("XMLNumeroFattura").toString(), QStringLiteral("44/B"));
    // A missing row would give a null value here, so this proves that the notification has a
    // detail row. It has type 0 and no name because it is not an invoice.
    QCOMPARE(riga(nsA).value("IDDiarioFlussoSDI").isNull(), false);
    QCOMPARE(riga(nsA).value("XMLTipoFE").toInt(), 0);
    QVERIFY(riga(nsA).value("XMLNominativo").toString().isEmpty());
    QVERIFY(!riga(rcB).isEmpty());
    QVERIFY(riga(QStringLiteral("vuoto.xml")).isEmpty());
    QVERIFY(riga(QStringLiteral("elenco.xml")).isEmpty());
    // Three files from the first package and two from the second; the empty file and the list add
    // nothing.
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 5);

    // Files: invoices in FattureFE, notifications in FatturePA, package copies in DatiDaSDI.
    for (const char *n : {"IT11111111111_00001.xml", "IT01234567897_0000X.xml", "IT22222222222_00002.xml.p7m"})
        QVERIFY2(QFileInfo::exists(fattureFE() + n), n);
    QCOMPARE(leggi(fattureFE() + "IT11111111111_00001.xml"), fdp::Byte(fpr));
    QVERIFY(QFileInfo::exists(m_a->cartellaFE() + nsA));
    QVERIFY(QFileInfo::exists(m_a->cartellaFE() + rcB));
    QVERIFY(!QFileInfo::exists(fattureFE() + "elenco.xml"));
    QVERIFY(QFileInfo::exists(datiDaSDI() + Pacchetto1));
    QVERIFY(QFileInfo::exists(datiDaSDI() + Pacchetto2));

    // Notifications recorded; A rejected: its link negated, its progressive told.
    QCOMPARE(conta("SELECT COUNT(*) FROM Notifiche"), 2);
    // Type and number are joined, so one comparison checks that both were taken from the file
    // name.
    QCOMPARE(
        m_a->connessione()->Valore("SELECT Tipo || Progressivo FROM Notifiche WHERE NomeFile = ?", {nsA}).toString(),
        QStringLiteral("NS001"));
    QCOMPARE(conta("SELECT IDFatturaElettronica FROM Notifiche WHERE NomeFile = ?", {rcB}), idB);
    // The rejected invoice keeps the ID of its issued document with the sign changed, so the link
    // can still be traced back.
    QCOMPARE(conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {idA0}), -emessaA);
    QVERIFY(conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {idB}) > 0);
    // Each rejected progressive is followed by a line break, the last one included.
    QCOMPARE(FlussiSdIFE::Istanza().ProgressiviScartati(), QStringLiteral("0000A\r\n"));
    // The delegation granted in the catalogue is copied into the company's own data.
    QCOMPARE(conta("SELECT DelegaCatalogo FROM DatiStudio"), 1);

    // Packages taken, work files gone; another company's package untouched.
    QVERIFY(preso(p1));
    QVERIFY(preso(p2));
    QVERIFY(!preso(altra));
    QVERIFY(!QFileInfo::exists(tempFE() + Pacchetto1));
    QVERIFY(!QFileInfo::exists(tempFE() + Pacchetto2));
    // The zip stays as well as its row, since the load that belongs to that company still needs
    // both.
    QVERIFY(QFileInfo::exists(tempFE() + "09999999999.001.2026090.1015.001.zip"));

    // Told after the load, with its counts; the 0-byte file reported to the support service.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Caricamento Fatture Elettroniche"));
    QCOMPARE(m_a->messaggi.ultima().stile, 64);
    // One message covers the whole load, with the number of packages in it, rather than one for
    // each package.
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(
        QStringLiteral("Sono state importate Fatture Elettroniche e/o Notifiche.\r\n")));
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("Pacchetti: 2")));
    // A single report: the empty file has one, the unknown XML has none. It starts with the
    // package's name followed by five spaces, then gives the reason and the holder of the service.
    QCOMPARE(m_segnalazioni.size(), 1);
    QVERIFY(m_segnalazioni.first().startsWith(Pacchetto2 + QStringLiteral("     ")));
    QVERIFY(m_segnalazioni.first().contains(QStringLiteral("     File XML a 0 byte\r\n\r\n\r\n")));
    QVERIFY(m_segnalazioni.first().contains(QStringLiteral("Intestazione: Studio Dolvenstra Srl\r\n")));

    // The same notification again in a later package: recorded once.
    const qint32 p3 = pacchetto(
        QStringLiteral("01234567897.003.2026091.0900.001.zip"),
        {ZipDiProva::File(nsA, fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto, "IT01234567897_0000A.xml",
                                                  "File non conforme al formato")))});
    importa();
    QVERIFY(preso(p3));
    QCOMPARE(conta("SELECT COUNT(*) FROM Notifiche"), 2);
    // A second rejection must not change the sign again, or the link would turn positive and the
    // invoice would look accepted.
    QCOMPARE(conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {idA0}), -emessaA);
}

void TestFlussiRicevutiFE::notificheDiScarto_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("consegnata");
    QTest::addColumn<bool>("scartata");
    const QString f = QStringLiteral("IT01234567897_0000A.xml");
    QTest::newRow("NS") << "NS" << fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto, f, "Formato errato")) << false
                        << true;
    // The reason decides here: a refusal as a duplicate does not reject the invoice, so the link
    // and the list of progressives stay as they were.
    QTest::newRow("NS fattura duplicata")
        << "NS" << fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto, f, "Fattura duplicata")) << false << false;
    // Once a delivery receipt is recorded, a later NS no longer rejects the invoice.
    QTest::newRow("NS dopo la consegna") << "NS"
                                         << fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto, f, "Formato errato"))
                                         << true << false;
    // NE rejects with outcome EC02 and not with EC01, the one the sample text contains. Unlike NS
    // it counts after the delivery too.
    QTest::newRow("NE EC02 anche dopo la consegna")
        << "NE" << NotificheDiProva::Notifica(QStringLiteral("NE")).replace("EC01", "EC02").toUtf8() << true << true;
    QTest::newRow("NE EC01") << "NE" << NotificheDiProva::Notifica(QStringLiteral("NE")).toUtf8() << false << false;
    QTest::newRow("MC") << "MC" << NotificheDiProva::Notifica(QStringLiteral("MC")).toUtf8() << false << false;
}

void TestFlussiRicevutiFE::notificheDiScarto()
{
    QFETCH(QString, sigla);
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, consegnata);
    QFETCH(bool, scartata);
    const qint32 id = m_a->idRegistro;
    const qint64 emessa = conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {id});
    // The receipt goes straight into the register before the load, so the load finds the invoice
    // already delivered.
    if (consegnata) {
        AziendaFE::Notifica rc;
        rc.IDFatturaElettronica = id;
        m_a->notifica(rc);
    }
    const QString nome = QStringLiteral("IT01234567897_0000A_%1_002.xml").arg(sigla);
    pacchetto(Pacchetto1, {ZipDiProva::File(nome, contenuto)});
    importa();
    // The notification is recorded in all these cases, whether or not it rejects the invoice; only
    // the link and the progressives depend on that.
    QCOMPARE(
        conta("SELECT COUNT(*) FROM Notifiche WHERE NomeFile = ? AND Tipo = ? AND Progressivo = '002'", {nome, sigla}),
        1);
    QCOMPARE(conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {id}), scartata ? -emessa : emessa);
    QCOMPARE(FlussiSdIFE::Istanza().ProgressiviScartati(), scartata ? QStringLiteral("0000A\r\n") : QString());
}

void TestFlussiRicevutiFE::nomiDiversiSoloNelleMaiuscole()
{
    const fdp::Fattura prima = ricevuta(QStringLiteral("11111111111"), QStringLiteral("1"));
    const fdp::Fattura seconda = ricevuta(QStringLiteral("11111111111"), QStringLiteral("2"));
    // Pacchetto2 is loaded first, so its 0000a keeps the name. The 0000A of Pacchetto1 then
    // differs from a recorded name only in case and becomes A0000A.
    pacchetto(Pacchetto2, {ZipDiProva::File(QStringLiteral("IT11111111111_0000a.xml"), fdp::Byte(prima))});
    pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_0000A.xml"), fdp::Byte(seconda))});
    importa();
    // Pacchetto2 first (names in descending order): the second keeps its name only in the variant.
    QCOMPARE(m_a->connessione()
                 ->Valore("SELECT XMLNumeroFattura FROM DiarioFlussiSDIDettagli WHERE NomeFileXml = ? COLLATE BINARY",
                          {"IT11111111111_0000a.xml"})
                 .toString(),
             QStringLiteral("1"));
    QCOMPARE(m_a->connessione()
                 ->Valore("SELECT XMLNumeroFattura FROM DiarioFlussiSDIDettagli WHERE NomeFileXml = ? COLLATE BINARY",
                          {"IT11111111111_A0000A.xml"})
                 .toString(),
             QStringLiteral("2"));
    // Both files must survive with their own bytes; under one shared name the second would have
    // overwritten the first on a file system that ignores case.
    QCOMPARE(leggi(fattureFE() + "IT11111111111_0000a.xml"), fdp::Byte(prima));
    QCOMPARE(leggi(fattureFE() + "IT11111111111_A0000A.xml"), fdp::Byte(seconda));

    // The same file again: recognised under its variant, not recorded twice.
    pacchetto(QStringLiteral("01234567897.003.2026091.0900.001.zip"),
              {ZipDiProva::File(QStringLiteral("IT11111111111_0000A.xml"), fdp::Byte(seconda))});
    importa();
    // Still two rows: the third package is taken, but its file leads back to A0000A, so neither a
    // row nor a B variant appears.
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 2);
    QVERIFY(!QFileInfo::exists(fattureFE() + "IT11111111111_B0000A.xml"));
}

void TestFlussiRicevutiFE::pacchettiNonLeggibili_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // the zip's bytes; empty: no file at all
    QTest::addColumn<bool>("fuoriCartella");   // an entry that would land outside the folder
    QTest::addColumn<QString>("anomalia");
    QTest::newRow("mancante") << QByteArray() << false << fr::AnomaliaMancante;
    // A zip end record by itself: four signature bytes and 18 zero bytes, which make a valid
    // archive without entries. It must be told apart from a damaged one.
    QTest::newRow("vuoto") << QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0') << false << fr::AnomaliaVuoto;
    // It starts like a zip entry but goes on with plain text, so opening it fails.
    QTest::newRow("danneggiato") << QByteArray("PK\x03\x04 non un archivio") << false << fr::AnomaliaDanneggiato;
    // The archive itself is sound; the entry's path, which climbs out of the folder, is what gets
    // it refused. The reason reported is the same as for a damaged file.
    QTest::newRow("rifiutato dalla guardia") << QByteArray() << true << fr::AnomaliaDanneggiato;
}

void TestFlussiRicevutiFE::pacchettiNonLeggibili()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, fuoriCartella);
    QFETCH(QString, anomalia);
    const QString cattivo = QStringLiteral("01234567897.009.2026090.1015.001.zip");
    // Writes the bad file in the form the row asks for; for the missing package nothing is
    // written, and the row added next points to no file.
    if (fuoriCartella)
        ZipDiProva::Scrivi(tempFE() + cattivo, {ZipDiProva::File(QStringLiteral("../fuori.xml"), QByteArray("<x/>"))});
    else if (!contenuto.isEmpty())
        scrivi(tempFE() + cattivo, contenuto);
    const qint32 idCattivo = pacchetto(cattivo, {});
    // The bad name has 009 and the good one 001, so in descending order the bad package is met
    // first. The good one then shows that the load went on after it.
    const qint32 idBuono = pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"),
                                                                   fdp::Byte(ricevuta("11111111111", "5")))});
    importa();

    // The bad package is reported and taken as empty; the good one is loaded all the same.
    QVERIFY(preso(idCattivo));
    QVERIFY(preso(idBuono));
    // The bad package leaves no row in the company's journal, although it is marked as taken and
    // will not be tried again.
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 1);
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 1);
    QCOMPARE(m_segnalazioni.size(), 1);
    // The first line of the report holds the package and the reason; the lines after it concern
    // the service.
    const QString riga = m_segnalazioni.first().section(QStringLiteral("\r\n"), 0, 0);
    QVERIFY2(riga.startsWith(cattivo + QStringLiteral("     ")) && riga.endsWith(anomalia), qPrintable(riga));
    // For a missing file the line also bears the date of the journal row, 1 April 2026 at 8:00,
    // written in the Italian way.
    if (contenuto.isEmpty() && !fuoriCartella)
        QVERIFY(riga.contains(QStringLiteral("01/04/2026 08:00:00")));
    // The entry could have landed beside the reception folder or in the root of the test folders;
    // both are checked.
    QVERIFY(!QFileInfo::exists(m_a->cartelle.radice() + "fuori.xml"));
    QVERIFY(
        !QFileInfo::exists(QFileInfo(mFatturaElettronica::CartellaRicezione() + "../fuori.xml").absoluteFilePath()));
    // Without the start-up reception's connection, nothing is reported.
    ServiziAzienda::ImpostaCollegamentoSDI(false);
    m_segnalazioni.clear();
    // The earlier row is already taken, so a new one with no file is needed to give the load
    // something it would report.
    pacchetto(cattivo, {});
    importa();
    QVERIFY(m_segnalazioni.isEmpty());
}

void TestFlussiRicevutiFE::nomiECollegamenti()
{
    // A name of GestioneFE that leaves the work folder is no package there; a
    // link in the company folder bearing an invoice's name is replaced, and
    // what it pointed to stays as it was.
    const QString fuori = m_a->cartelle.radice() + QStringLiteral("fuori.zip");
    // This zip is readable and holds a valid invoice, so the name that climbs out of the folder is
    // the sole reason to refuse it.
    ZipDiProva::Scrivi(
        fuori, {ZipDiProva::File(QStringLiteral("IT11111111111_00009.xml"), fdp::Byte(ricevuta("11111111111", "9")))});
    const qint32 salita = pacchetto(QStringLiteral("../../fuori.zip"), {});
    const QString bersaglio = m_a->cartelle.radice() + QStringLiteral("bersaglio.xml");
    scrivi(bersaglio, "originale");
    QDir().mkpath(fattureFE());
    // The link stands where the load will write. Writing through it would change bersaglio.xml, so
    // the file has to replace the link.
    QVERIFY(QFile::link(bersaglio, fattureFE() + QStringLiteral("IT11111111111_00001.xml")));
    const fdp::Fattura f = ricevuta("11111111111", "5");
    pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"), fdp::Byte(f))});
    importa();

    // The row is settled as missing, but the zip outside the work folder is neither loaded nor
    // deleted.
    QVERIFY(preso(salita));
    QVERIFY(QFileInfo::exists(fuori));
    // value(0) gives an empty text if there is no report, so the check fails instead of reading
    // past the end of the list.
    QVERIFY(m_segnalazioni.value(0).startsWith(QStringLiteral("../../fuori.zip     01/04/2026 08:00:00") +
                                               fr::AnomaliaMancante));
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 1);
    const QFileInfo scritto(fattureFE() + QStringLiteral("IT11111111111_00001.xml"));
    // Three facts are needed together: the name is a plain file now, it has the invoice's bytes,
    // and the old target is unchanged.
    QVERIFY(!scritto.isSymLink());
    QCOMPARE(leggi(scritto.filePath()), fdp::Byte(f));
    QCOMPARE(leggi(bersaglio), QByteArray("originale"));
}

void TestFlussiRicevutiFE::cartellaAlPostoDelFile()
{
    // A folder bears an invoice's name: the load stops, says why in Italian, and takes nothing.
    QVERIFY(QDir().mkpath(fattureFE() + QStringLiteral("IT11111111111_00001.xml/dentro")));
    const qint32 id = pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"),
                                                              fdp::Byte(ricevuta("11111111111", "5")))});
    importa();

    // The comparison covers the whole list, so no second message may appear. The reason is the one
    // from the file functions, with a capital letter in front.
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("ATTENZIONE!\r\nNon è stato possibile caricare le Fatture Elettroniche e/o "
                                        "Notifiche ricevute: verranno caricate alla prossima apertura dell'azienda."
                                        "\r\nImpossibile scrivere il file ") +
                         fattureFE() +
                         QStringLiteral("IT11111111111_00001.xml: il percorso indica una cartella, non un file")});
    // The package stays untaken and without detail rows, so the next opening can load it once the
    // folder is out of the way.
    QVERIFY(!preso(id));
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDIDettagli"), 0);
}

void TestFlussiRicevutiFE::senzaDelega()
{
    // The company's own flag is set first and the catalogue's delegation then withdrawn, so the
    // two disagree and a copy of the catalogue's value would show.
    m_a->aggiorna(QStringLiteral("DatiStudio"), QStringLiteral("DelegaCatalogo"), true);
    delega(false);
    const qint32 id = pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"),
                                                              fdp::Byte(ricevuta("11111111111", "5")))});
    importa();
    QVERIFY(!preso(id));
    // Without a delegation the zip and its row wait, and the user and the support service hear
    // nothing.
    QVERIFY(QFileInfo::exists(tempFE() + Pacchetto1));
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
    QCOMPARE(conta("SELECT DelegaCatalogo FROM DatiStudio"), 1); // its earlier value
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QVERIFY(m_segnalazioni.isEmpty());
}

void TestFlussiRicevutiFE::senzaPacchetti()
{
    // The flag starts as false so that the 1 expected below can come only from the load, which
    // copies the delegation even with no package to take.
    m_a->aggiorna(QStringLiteral("DatiStudio"), QStringLiteral("DelegaCatalogo"), false);
    importa();
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(conta("SELECT DelegaCatalogo FROM DatiStudio"), 1);
    // The load must close GestioneFE again, even when it finds nothing there.
    QVERIFY(!tg::DatabaseAperto(QStringLiteral("dbFE")));
}

void TestFlussiRicevutiFE::caricamentoAnnullato()
{
    const qint32 emessa = m_a->idRegistro;
    // This package sorts first, so its rejection has been processed by the time the other one
    // fails; the rollback then has real changes to undo.
    const qint32 id1 =
        pacchetto(Pacchetto2, {ZipDiProva::File(QStringLiteral("IT01234567897_0000A_NS_001.xml"),
                                                fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto,
                                                                   "IT01234567897_0000A.xml", "Formato errato")))});
    const qint32 id2 = pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT11111111111_00001.xml"),
                                                               fdp::Byte(ricevuta("11111111111", "5")))});
    // The second package's journal row is refused by the database.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER Guasto BEFORE INSERT ON DiarioFlussiSDIDettagli "
                                              "WHEN NEW.NomeFileXml = 'IT11111111111_00001.xml' "
                                              "BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END"));
    importa();

    // Nothing of the run stays in either database; the packages wait for the next opening.
    QVERIFY(!preso(id1));
    QVERIFY(!preso(id2));
    QCOMPARE(conta("SELECT COUNT(*) FROM DiarioFlussiSDI"), 0);
    QCOMPARE(conta("SELECT COUNT(*) FROM Notifiche"), 0);
    QVERIFY(conta("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?", {emessa}) > 0);
    // The list in memory must follow the databases, or the user would be told of a rejection that
    // was rolled back.
    QVERIFY(FlussiSdIFE::Istanza().ProgressiviScartati().isEmpty());
    // The zips are still there because the second attempt needs them; deleting them before the
    // load has succeeded would make the rollback useless.
    QVERIFY(QFileInfo::exists(tempFE() + Pacchetto1));
    QVERIFY(QFileInfo::exists(tempFE() + Pacchetto2));
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("prossima apertura")));
    // The report names Pacchetto1, where the error arose, and not the package undone along with
    // it.
    QCOMPARE(m_segnalazioni.size(), 1);
    QVERIFY(m_segnalazioni.first().startsWith(Pacchetto1 + QStringLiteral("     ")));
    QVERIFY(m_segnalazioni.first().section(QStringLiteral("\r\n"), 0, 0).endsWith(fr::AnomaliaErrore));

    // Mended, the next opening loads both.
    m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER Guasto"));
    // The same rows and zips are used again with no repair but the dropped trigger, and the
    // rejection now counts.
    importa();
    QVERIFY(preso(id1));
    QVERIFY(preso(id2));
    QCOMPARE(FlussiSdIFE::Istanza().ProgressiviScartati(), QStringLiteral("0000A\r\n"));
    QVERIFY(!QFileInfo::exists(tempFE() + Pacchetto1));
}

void TestFlussiRicevutiFE::aperturaAzienda()
{
    // The company opening calls the registered traffic: packages loaded, the
    // rejected progressive told, then (the company being in the delegation
    // list) the reminder's check runs too.
    ServiziAzienda::FlussiSdI *precedente = ServiziAzienda::RegistraFlussiSdI(&FlussiSdIFE::Istanza());
    // The element's name is CF followed by the company's tax code, which is how the company is
    // found in the list.
    scrivi(m_a->cartelle.fe() + Casella + ".xml",
           "<Deleghe><CF01234567897>Studio Dolvenstra Srl</CF01234567897></Deleghe>\n");
    for (int i = 0; i < 51; ++i)
        m_a->inserisci(QStringLiteral("SigleIva"), {{"Codice", QStringLiteral("X%1").arg(i)},
                                                    {"Descrizione", QStringLiteral("Sigla %1").arg(i)},
                                                    {"Nuovo", true}});
    const qint32 id =
        pacchetto(Pacchetto1, {ZipDiProva::File(QStringLiteral("IT01234567897_0000A_NS_001.xml"),
                                                fdp::Byte(notifica(fdp::TipoNotifica::NotificaScarto,
                                                                   "IT01234567897_0000A.xml", "Formato errato")))});
    QString codice = m_a->Codice;
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    mDittaInLinea::ApriAzienda(false);
    // Restored before the checks, because a failed QVERIFY returns at once and would leave our
    // service registered for later tests.
    ServiziAzienda::RegistraFlussiSdI(precedente);

    QVERIFY(preso(id));
    const QStringList testi = m_a->messaggi.testi();
    // The search in the list needs the expression to match a whole message. The messages run over
    // several lines, so the dot must match line breaks as well.
    const int importate = testi.indexOf(
        QRegularExpression(QStringLiteral("^Sono state importate.*"), QRegularExpression::DotMatchesEverythingOption));
    const int scartate = testi.indexOf(QRegularExpression(QStringLiteral("^Le Fatture con i seguenti Progressivi.*"),
                                                          QRegularExpression::DotMatchesEverythingOption));
    // A message that is not found gives -1, so this checks that both are there and that the load
    // is told before the rejected progressives.
    QVERIFY2(importate >= 0 && scartate > importate, qPrintable(testi.join("|")));
    QVERIFY(testi.at(scartate).endsWith(QStringLiteral(":\r\n0000A\r\n")));
}

PROVA_MAIN(TestFlussiRicevutiFE)
} // namespace tst_flussiricevutife

#include "tst_flussiricevutife.moc"
