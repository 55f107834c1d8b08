/*
 * Checks how a register of electronic invoices is kept in step on disk and in the database:
 * numbers reserved, rows and attachments saved, leftovers tidied. Before each test function or
 * data row a new company is built with its databases and folders, and afterwards it is released,
 * so the cases share nothing. A save is given a sheet of values, the customer's attachment folder,
 * a fixed time and a writer callback that produces the XML file. The checks then read back both
 * the tables and the folders, since a failed save has to leave neither rows nor copies. The
 * tidying cases plant one file, with or without a mark, and look at whether it was removed, moved
 * aside or left.
 */
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "sdi/ArchivioRegistroFE.h"
#include "shell/Avvio.h"
#include "support/ArchiviGuasti.h"
#include "support/AziendaFE.h"
#include "support/RaccoltaProve.h"
#include "support/RiordinoDiProva.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

#include <memory>

namespace tst_archivioregistrofe {

namespace tg = tqGestioneTabelle;

// Holds the company under test and the small builders the slots share. A slot ending in _data
// feeds the slot of the same name, which QtTest runs once for each row, with init and cleanup
// around every run.
class TestArchivioRegistroFE : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void compressioneFormato_data();
    void compressioneFormato();
    void riservaProgressivo();
    void salvaRiprendeRigaVuota();
    void salvaNuovaRiga_data();
    void salvaNuovaRiga();
    void salvaConAllegati();
    void salvaFallitaNonLasciaNulla();
    void fileDelSalvataggio_data();
    void fileDelSalvataggio();
    void allegatoFuoriCartella_data();
    void allegatoFuoriCartella();
    void riordinaCartella_data();
    void riordinaCartella();
    void riordinaCartellaDueVolte();
    void impronta_data();
    void impronta();

private:
    // Owned here and replaced for each run. The helpers below reach databases and folders through
    // it, so they work only between init and cleanup.
    std::unique_ptr<AziendaFE> m_a;
    // Builds a new archive object at each call. Whatever one call must know of an earlier one,
    // such as a number already reserved, therefore has to come from the databases and not from the
    // object.
    ArchivioRegistroFE archivio() const
    {
        // Two connections go in: the company's own, which holds the register, and the shared
        // catalogue, where the reserved numbers are kept.
        return ArchivioRegistroFE(m_a->db(), tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo));
    }
    // A sheet that saves without trouble; the cases change just the fields they are about.
    // Country, fiscal code and progressive together make the file name the tests expect: IT,
    // 01234567897 and 0001O give IT01234567897_0001O.xml.
    ArchivioRegistroFE::NuovaFattura scheda() const
    {
        ArchivioRegistroFE::NuovaFattura f;
        // Ties the sheet to the invoice of the complete case. That link is how a save finds a row
        // already kept for the invoice, as salvaRiprendeRigaVuota shows.
        f.nIDFatturaEmessa = m_a->idFattura;
        f.nTipoDocumento = 0;
        f.cProgressivoInvio = QStringLiteral("0001O");
        f.cIdPaeseAzienda = QStringLiteral("IT");
        f.cCodiceFiscaleAzienda = QStringLiteral("01234567897");
        f.cIpaDestinatario = QStringLiteral("ABC1234");
        // The same customer number the tests pass to cartellaAllegati(42); keep the two equal when
        // changing either.
        f.nCodRubrica = 42;
        f.nNumeroDocumento = 12;
        f.dDataDocumento = QDate(2024, 3, 15);
        f.nImporto = Currency::daUnita(183);
        return f;
    }
    // Makes a source file for an attachment. It sits in the data root under a name of its own, so
    // a file found later in the customer's folder under the attachment's name can only be the copy
    // made by the save.
    QString origine(const QString &nome, const QByteArray &contenuto) const
    {
        // The name is joined on with no separator, so the root has to end with one.
        const QString p = m_a->cartelle.radice() + nome;
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(contenuto);
        return p;
    }
    // The e-invoice's file as the writer puts it in place: the row's name in
    // the issued e-invoices folder, read on the save's own connection.
    ArchivioRegistroFE::ScritturaFile scrittura() const
    {
        // The callback captures this object, not the connection, and reads m_a when it runs. It
        // has to be called while the company is alive, and it finds the file name only if the row
        // already carries it.
        return [this](qint32 id) {
            const QString nome =
                m_a->db()
                    ->Valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID=?"), {id})
                    .toString();
            QFile f(m_a->cartellaFE() + nome);
            // The text is 10 bytes long, so a short write counts as a failure just as a file that
            // can't be opened does. The exception is how a writer makes the whole save fail.
            if (!f.open(QIODevice::WriteOnly) || f.write("<fattura/>") != 10)
                throw std::runtime_error("file non scritto");
            // The path returned tells the save that the file is in place; an empty string means a
            // refusal instead, as the "rifiutata" case uses it.
            return f.fileName();
        };
    }
    static const QDateTime Adesso;
};

// A fixed moment, one day after the sheet's document date, so no result depends on the day the
// tests run.
const QDateTime TestArchivioRegistroFE::Adesso(QDate(2024, 3, 16), QTime(10, 30, 0));

// The order matters: the company first, then the catalogue's structure and its opening, then the
// rows of the complete case.
void TestArchivioRegistroFE::init()
{
    // The assignment builds the new company before it destroys an old one, so cleanup must have
    // emptied the pointer or two would exist for a moment.
    m_a = std::make_unique<AziendaFE>();
    mStruttureMDB::StrutturaCatalogoDitte();
    // A failed check here leaves init at once, and QtTest then skips the test function instead of
    // running it without a catalogue.
    QVERIFY(tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo));
    m_a->completa();
}

void TestArchivioRegistroFE::cleanup()
{
    // Releasing here, rather than at the next init, means that the next company is built with the
    // previous one already gone.
    m_a.reset();
}

// The extension comes with its dot, and in these rows just one of the two results is filled:
// ".zip" gives "ZIP" and no format, ".pdf" gives no compression and "PDF".
void TestArchivioRegistroFE::compressioneFormato_data()
{
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("compressione");
    QTest::addColumn<QString>("formato");
    QTest::newRow("pdf") << ".pdf"
                         << ""
                         << "PDF";
    QTest::newRow("zip") << ".zip"
                         << "ZIP"
                         << "";
    // A 7z file is recorded as a format, unlike zip, ar and gz, which are recorded as
    // compressions.
    QTest::newRow("7z") << ".7z"
                        << ""
                        << "7Z";
    QTest::newRow("ar dentro TAR") << ".ar"
                                   << "AR"
                                   << "";
    QTest::newRow("gz") << ".gz"
                        << "GZ"
                        << "";
}

void TestArchivioRegistroFE::compressioneFormato()
{
    QFETCH(QString, estensione);
    QFETCH(QString, compressione);
    QFETCH(QString, formato);
    // The pair is taken apart by position, compression first and format second. Swapping them in
    // the function would turn ".zip" into a format and fail here.
    const auto [c, f] = ArchivioRegistroFE::CompressioneFormato(estensione);
    QCOMPARE(c, compressione);
    QCOMPARE(f, formato);
}

// Three reservations in a row against one catalogue, each depending on what the calls before it
// left there. The order of the calls can't be changed without changing the expected numbers.
void TestArchivioRegistroFE::riservaProgressivo()
{
    auto &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    // Free: reserved as it is.
    QCOMPARE(archivio().RiservaProgressivo(QStringLiteral("0001O")), QStringLiteral("0001O"));
    // The number must be written down by the call that hands it out, because the next call gets a
    // new archive object and can learn of it from the catalogue alone.
    QCOMPARE(catalogo.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali WHERE IdentificativoInvio = '0001O'"))
                 .toInt(),
             1);
    // Taken meanwhile (by this or another company): the next free one.
    QCOMPARE(archivio().RiservaProgressivo(QStringLiteral("0001O")), QStringLiteral("0001P"));
    // Carried by a row of this register (the complete case's "0000A"): skipped too.
    QCOMPARE(archivio().RiservaProgressivo(QStringLiteral("0000A")), QStringLiteral("0000B"));
    // The three rows are 0001O, 0001P and 0000B: one for each number handed out. A candidate that
    // is passed over, like 0000A, adds no row.
    QCOMPARE(catalogo.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiGenerali")).toInt(), 3);
}

// Saving for an invoice whose row has an empty file name must fill that row and not add a second
// one. The complete case's row does have a name, so it is emptied first.
void TestArchivioRegistroFE::salvaRiprendeRigaVuota()
{
    // The row the invoice editor keeps for the invoice, or one emptied by a delete.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile"), QString(),
                  QStringLiteral("ID = ?"), {m_a->idRegistro});
    // The sheet carries no such text, so finding it again after the save proves that the row was
    // updated in place and that columns outside the sheet keep their values.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CausaleDocumento"),
                  QStringLiteral("Servizi di marzo"), QStringLiteral("ID = ?"), {m_a->idRegistro});
    const qint32 id = archivio().SalvaNuova(scheda(), m_a->cartellaAllegati(42), Adesso, scrittura());
    QCOMPARE(id, m_a->idRegistro);
    const auto riga = m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {id});
    QCOMPARE(riga.value(QStringLiteral("NomeFile")).toString(), QStringLiteral("IT01234567897_0001O.xml"));
    QCOMPARE(riga.value(QStringLiteral("CausaleDocumento")).toString(), QStringLiteral("Servizi di marzo"));
    // One row before and one after: the save reused it. A delete followed by an insert with the
    // same ID would pass here, but would lose the text checked above.
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), 1);
    // No attachment: no folder.
    QVERIFY(!QDir(m_a->cartellaAllegati(42)).exists());
}

// The rows cover two choices: whether the invoice counts as one for a public office, and whose
// code goes in as transmitter.
void TestArchivioRegistroFE::salvaNuovaRiga_data()
{
    QTest::addColumn<QString>("ipa");
    QTest::addColumn<bool>("datiPresenti");
    QTest::addColumn<QString>("txCodice");
    QTest::addColumn<bool>("nuovaPA");
    QTest::addColumn<QString>("txAtteso");
    // The recipient code has seven characters, the length used for private customers. With no
    // transmitter given, the company's own fiscal code is stored.
    QTest::newRow("privato") << "ABC1234" << true << "" << false << "01234567897";
    // A six-character code is that of a public office, and with the company's data present NuovaPA
    // is set.
    QTest::newRow("PA") << "UFABCD" << true << "" << true << "01234567897";
    // Same code as the row above, but without the company's data: NuovaPA stays off. The code
    // alone doesn't decide it.
    QTest::newRow("PA senza dati azienda") << "UFABCD" << false << "" << false << "01234567897";
    // A transmitter given in the sheet wins over the company's code, so 09876543210 is stored and
    // not 01234567897.
    QTest::newRow("trasmittente") << "0000000" << true << "09876543210" << false << "09876543210";
}

void TestArchivioRegistroFE::salvaNuovaRiga()
{
    QFETCH(QString, ipa);
    QFETCH(bool, datiPresenti);
    QFETCH(QString, txCodice);
    QFETCH(bool, nuovaPA);
    QFETCH(QString, txAtteso);
    auto f = scheda();
    f.cIpaDestinatario = ipa;
    f.lDatiAziendaPresenti = datiPresenti;
    f.cTxCodice = txCodice;
    // Country and code of the transmitter go together: both are set or both are empty.
    f.cTxIdPaese = txCodice.isEmpty() ? QString() : QStringLiteral("IT");
    // An invalid date stands for "no date". It must reach the table as NULL, checked below, and
    // not as some text or a made-up day.
    f.dDataDocumento = QDate();
    // The complete case's row has a file name: a new row is added.
    const qint32 id = archivio().SalvaNuova(f, m_a->cartellaAllegati(42), Adesso, scrittura());
    // A row that already names a file belongs to an e-invoice that exists, so the save may not
    // take it over even though the invoice is the same.
    QVERIFY(id != m_a->idRegistro);
    const auto riga = m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {id});
    QCOMPARE(riga.value(QStringLiteral("NuovaPA")).toBool(), nuovaPA);
    QCOMPARE(riga.value(QStringLiteral("TxCodice")).toString(), txAtteso);
    QCOMPARE(riga.value(QStringLiteral("IpaDestinatario")).toString(), ipa);
    QVERIFY(riga.value(QStringLiteral("DataDocumento")).isNull());
    // Expected in all four cases: a newly saved e-invoice waits to be sent, whoever receives it.
    QCOMPARE(riga.value(QStringLiteral("DaInviare")).toBool(), true);
    QCOMPARE(riga.value(QStringLiteral("IDFatturaEmessa")).toInt(), m_a->idFattura);
}

// Two attachments of different kinds show that name, extension and kind reach the table and the
// folder separately.
void TestArchivioRegistroFE::salvaConAllegati()
{
    auto f = scheda();
    f.allegati.push_back({QStringLiteral("Contratto"), QStringLiteral("Contratto firmato"), QStringLiteral("n"),
                          QStringLiteral(".pdf"), origine(QStringLiteral("c.pdf"), "%PDF-1.4\n")});
    // The description is left empty here, which must not stop the save. The source is called f.zip
    // while the stored name is Foto, so the two can't be confused.
    f.allegati.push_back({QStringLiteral("Foto"), QString(), QString(), QStringLiteral(".zip"),
                          origine(QStringLiteral("f.zip"), "PK\x03\x04")});
    const qint32 id = archivio().SalvaNuova(f, m_a->cartellaAllegati(42), Adesso, scrittura());
    // The rows are counted by the ID the save returned, which proves that they are linked to the
    // new e-invoice.
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati"), QStringLiteral("IDFatturaElettronica = ?"), {id}), 2);
    // The table keeps the name without its extension, so the row is found as 'Foto' and not as
    // 'Foto.zip'.
    const auto zip = m_a->leggiRiga(QStringLiteral("CatalogoAllegati"), QStringLiteral("NomeFile = 'Foto'"));
    QCOMPARE(zip.value(QStringLiteral("Compressione")).toString(), QStringLiteral("ZIP"));
    QCOMPARE(zip.value(QStringLiteral("Formato")).toString(), QString());
    // On disk, name and extension are joined again: Contratto and .pdf give Contratto.pdf,
    // whatever the source file was called.
    QVERIFY(QFile::exists(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf")));
    QVERIFY(QFile::exists(m_a->cartellaAllegati(42) + QStringLiteral("Foto.zip")));
}

// A save that fails half way has to undo both sides, the rows and the copies. The database
// transaction covers the rows; the files need their own undoing.
void TestArchivioRegistroFE::salvaFallitaNonLasciaNulla()
{
    auto f = scheda();
    f.allegati.push_back({QStringLiteral("Contratto"), QString(), QString(), QStringLiteral(".pdf"),
                          origine(QStringLiteral("c.pdf"), "%PDF-1.4\n")});
    // The bad attachment comes second on purpose: the first one can be copied before this missing
    // source stops the save, which gives the undoing something to remove.
    f.allegati.push_back({QStringLiteral("Perso"), QString(), QString(), QStringLiteral(".pdf"),
                          m_a->cartelle.radice() + QStringLiteral("non-esiste.pdf")});
    // Taken before the call because the complete case already has a row, so the expected count is
    // not zero.
    const int righe = m_a->conteggio(QStringLiteral("FattureElettroniche"));
    QVERIFY_THROWS_EXCEPTION(std::exception, archivio().SalvaNuova(f, m_a->cartellaAllegati(42), Adesso, scrittura()));
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), righe);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // The copy made before the failure is gone.
    QVERIFY(!QFile::exists(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf")));
}

// One row for each way a save can end. Two columns tell the writer's refusal from a failure: a
// refusal keeps a row with an empty name and throws nothing, a failure throws and keeps no row.
void TestArchivioRegistroFE::fileDelSalvataggio_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("eccezione");
    QTest::addColumn<QString>("nomeFile"); // what the row names afterwards ("-": the row is not there)
    QTest::addColumn<bool>("file");        // the e-invoice's file stays
    QTest::addColumn<bool>("allegato");    // the attachment (row and copy) stays
    QTest::newRow("scritta") << "scritta" << false << "IT01234567897_0001O.xml" << true << true;
    // As a refused generation leaves it: no name, no attachment, nothing else.
    QTest::newRow("rifiutata") << "rifiutata" << false << "" << false << false;
    // The writer throws before it has made the file, so rows and attachment copy are what must go.
    QTest::newRow("file non scritto") << "errore" << true << "-" << false << false;
    // The hardest ending: the writer has succeeded and the XML file is already in place when the
    // commit fails. The save must then remove that file as well as the copy.
    QTest::newRow("conferma fallita") << "conferma" << true << "-" << false << false;
}

// The writer runs inside the save, with the row and the attachments written
// and not yet committed: it sees them, and what it comes to decides what stays.
void TestArchivioRegistroFE::fileDelSalvataggio()
{
    QFETCH(QString, caso);
    QFETCH(bool, eccezione);
    QFETCH(QString, nomeFile);
    QFETCH(bool, file);
    QFETCH(bool, allegato);
    if (caso == QLatin1String("conferma")) {
        // A rule checked only when the transaction commits.
        m_a->db()->Esegui(QStringLiteral("CREATE TABLE GuastoConferma (ID INTEGER PRIMARY KEY, IDFatturaEmessa "
                                         "INTEGER REFERENCES FattureEmesse(ID) DEFERRABLE INITIALLY DEFERRED)"));
        // Saving the attachment fires the trigger, whose -1 points at no invoice. A deferred
        // foreign key lets that insert through and reports it at COMMIT, so the failure comes
        // after the writer has run. It needs an attachment in the sheet, and foreign keys enforced
        // on the company's connection, since SQLite ignores them otherwise.
        m_a->db()->Esegui(QStringLiteral("CREATE TRIGGER GuastoConferma AFTER INSERT ON CatalogoAllegati BEGIN "
                                         "INSERT INTO GuastoConferma (IDFatturaEmessa) VALUES (-1); END"));
    }
    auto f = scheda();
    f.allegati.push_back({QStringLiteral("Contratto"), QString(), QString(), QStringLiteral(".pdf"),
                          origine(QStringLiteral("c.pdf"), "%PDF-1.4\n")});
    const QString percorso = m_a->cartellaFE() + QStringLiteral("IT01234567897_0001O.xml");
    // Starts at a value no count can give, so the check for 1 further down also fails if the
    // writer was never called.
    int allegatiVisti = -1;
    // Kept as a local because the callback below captures it by reference. Both live until the
    // save has returned.
    const auto scrivi = scrittura();
    const ArchivioRegistroFE::ScritturaFile prova = [&](qint32 id) {
        allegatiVisti =
            m_a->conteggio(QStringLiteral("CatalogoAllegati"), QStringLiteral("IDFatturaElettronica=?"), {id});
        // An empty path without an exception is how a writer says that nothing was generated. The
        // save then ends normally but leaves the row nameless and drops the attachment.
        if (caso == QLatin1String("rifiutata"))
            return QString();
        if (caso == QLatin1String("errore"))
            throw std::runtime_error("file non scritto");
        // Reached by "scritta" and by "conferma": both really write the file, and they part ways
        // at the commit.
        return scrivi(id);
    };
    const int righe = m_a->conteggio(QStringLiteral("FattureElettroniche"));
    // Stays 0 when the save throws. The branch for "-" below therefore doesn't look for a row by
    // this ID.
    qint32 id = 0;
    bool eccezioneVista = false;
    try {
        id = archivio().SalvaNuova(f, m_a->cartellaAllegati(42), Adesso, prova);
    } catch (const std::exception &) {
        eccezioneVista = true;
    }
    QCOMPARE(eccezioneVista, eccezione);
    // Holds in all four cases, even those where the attachment is gone afterwards, because the
    // writer runs after the attachment's row is in.
    QCOMPARE(allegatiVisti, 1);
    // "-" and the empty string are different expectations: with "-" no new row may exist, with ""
    // the row exists and names no file.
    if (nomeFile == QLatin1String("-")) {
        QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche")), righe);
        // An unchanged count would miss an old row that took the new name, so the name is looked
        // for as well.
        QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile = ?"),
                                {QStringLiteral("IT01234567897_0001O.xml")}),
                 0);
    } else {
        QCOMPARE(m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("ID = ?"), {id})
                     .value(QStringLiteral("NomeFile"))
                     .toString(),
                 nomeFile);
    }
    QCOMPARE(QFileInfo::exists(percorso), file);
    // The whole table is counted, which works because the complete case brings no attachments.
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), allegato ? 1 : 0);
    QCOMPARE(QFileInfo::exists(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf")), allegato);
}

// The rows are of two kinds: names that lead out of the folder, which must be refused with the
// exact message, and plain names where a link lies in the way, where any error will do.
void TestArchivioRegistroFE::allegatoFuoriCartella_data()
{
    QTest::addColumn<QString>("nome"); // %1 the data folder's root
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("caso");      // "": the name alone; "collegamento": a link bears the name;
                                            // "cartella": the customer's folder is a link
    QTest::addColumn<QString>("messaggio"); // "": any

    // arg fills the lowest marker present, which here is %2. The text it puts in may itself hold a
    // %1, and that one is left for inRadice to replace once the root is known.
    const QString nonValido =
        QStringLiteral("Nome allegato non valido: %2 (solo il nome di un file della cartella degli allegati)");
    QTest::newRow("cartella sopra") << "../Fuori"
                                    << ".pdf"
                                    << "" << nonValido.arg("../Fuori.pdf");
    // An absolute path can't be written here because the root changes with each company. %1 stands
    // for it in both the name and the message.
    QTest::newRow("percorso assoluto") << "%1Fuori"
                                       << ".pdf"
                                       << "" << nonValido.arg("%1Fuori.pdf");
    // Name and extension look harmless apart, a dot and a suffix, but joined they give
    // "./../Fuori.pdf". The refusal has to look at the joined name.
    QTest::newRow("percorso nell'estensione") << "."
                                              << "/../Fuori.pdf"
                                              << "" << nonValido.arg("./../Fuori.pdf");
    // The literal holds a single backslash. It separates folders on Windows but is an ordinary
    // character elsewhere, so this row passes on other systems only if it is refused by name.
    QTest::newRow("barra rovescia") << "..\\Fuori"
                                    << ".pdf"
                                    << "" << nonValido.arg("..\\Fuori.pdf");
    QTest::newRow("collegamento al posto del file") << "Contratto"
                                                    << ".pdf"
                                                    << "collegamento"
                                                    << "";
    QTest::newRow("cartella del cliente collegata") << "Contratto"
                                                    << ".pdf"
                                                    << "cartella"
                                                    << "";
}

// The store writes only a plain file name inside the customer's folder: a
// name that reaches elsewhere is refused before anything is written, and a
// link is never written through.
void TestArchivioRegistroFE::allegatoFuoriCartella()
{
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    const QString radice = m_a->cartelle.radice();
    // Takes its text by value because replace changes the string in place, and the fetched values
    // are still needed.
    const auto inRadice = [&](QString t) { return t.replace(QStringLiteral("%1"), radice); };
    const QString cartella = m_a->cartellaAllegati(42);
    // Where the links lead. It has to stay empty, which is how a write through a link would be
    // noticed.
    const QString fuori = radice + QStringLiteral("altrove/");
    QVERIFY(QDir().mkpath(fuori));
    if (caso == QLatin1String("collegamento")) {
        QVERIFY(QDir().mkpath(cartella));
        // The target doesn't exist, so a plain existence test would report the name as free.
        // Opening it for writing would follow the link and create altrove/Contratto.pdf.
        QVERIFY(QFile::link(fuori + QStringLiteral("Contratto.pdf"), cartella + QStringLiteral("Contratto.pdf")));
    } else if (caso == QLatin1String("cartella")) {
        // cleanPath drops the closing slash, which a link's own name can't have. The customer's
        // folder must not have been created yet, or the link could not take its name.
        QVERIFY(QFile::link(fuori, QDir::cleanPath(cartella)));
    }
    auto f = scheda();
    f.allegati.push_back(
        {inRadice(nome), QString(), QString(), estensione, origine(QStringLiteral("c.pdf"), "%PDF\n")});
    // Counts named rows, so that a row without a file name doesn't enter the comparison.
    const int righe = m_a->conteggio(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile <> ''"));
    QString descrizione;
    try {
        archivio().SalvaNuova(f, cartella, Adesso, scrittura());
    } catch (const std::exception &e) {
        descrizione = QString::fromUtf8(e.what());
    }
    // An empty text means that no exception came and the save went through, hence the message
    // "salvato".
    QVERIFY2(!descrizione.isEmpty(), "salvato");
    if (!messaggio.isEmpty())
        QCOMPARE(descrizione, inRadice(messaggio));
    // Nothing stored, nothing written anywhere.
    QCOMPARE(m_a->conteggio(QStringLiteral("FattureElettroniche"), QStringLiteral("NomeFile <> ''")), righe);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // Looks at the far side of the link: a save that failed but had already written through it
    // would be caught here.
    QCOMPARE(QDir(fuori).entryList(QDir::Files), QStringList());
    // For the absolute name the place to look is the root itself. The source c.pdf is there too,
    // so the search is for Fuori.pdf alone.
    for (const QString &c : {m_a->cartellaAllegati(), radice, m_a->cartellaAzienda()})
        QVERIFY2(!QFileInfo::exists(c + QStringLiteral("Fuori.pdf")), qPrintable(c));
}

// What a writer killed half way left in the issued e-invoices folder goes at
// the next run; a file the register does not know and no writer marked is
// put aside whole in NonRegistrati; every other file stays. The register
// holds the complete case's row "IT01234567897_0000A.xml" and its
// notification. The cases: "file" planted as the user brings it, "link" a
// link to a file elsewhere, "segnato" with the mark a writer killed half way
// left (ScrittureInCorso, as the writers make it), "segnato altro" marked
// for other bytes than it holds, "altro PC" written and marked by another PC
// whose save holds the database half way.
void TestArchivioRegistroFE::riordinaCartella_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("esito"); // "rimosso", "spostato", "resta"
    // A working copy is a dot, the final name, another dot and a suffix of letters and digits. No
    // mark is needed: the shape of the name is enough to remove it.
    QTest::newRow("copia di una scrittura") << ".IT01234567897_0001P.xml.k3j9x2a0b"
                                            << "file"
                                            << "rimosso";
    QTest::newRow("copia di una notifica ricevuta") << ".IT01234567897_0000A_NS_001.xml.1z"
                                                    << "file"
                                                    << "rimosso";
    // The second shape of working copy: a fixed beginning and a UUID, with no invoice name in it.
    // The next row adds one more suffix to it.
    QTest::newRow("copia di una notifica aggiunta") << ".copia-1b4e28ba-2fa1-11d2-883f-0016d3cca427"
                                                    << "file"
                                                    << "rimosso";
    QTest::newRow("copia della copia di una notifica") << ".copia-1b4e28ba-2fa1-11d2-883f-0016d3cca427.Ab3dE9"
                                                       << "file"
                                                       << "rimosso";
    // No row, but a mark whose print matches the bytes in the file: the program wrote it and never
    // finished, so it can go.
    QTest::newRow("salvataggio interrotto") << "IT01234567897_0001P.xml"
                                            << "segnato"
                                            << "rimosso";
    // Names are compared without regard to case, here and in the lower-case rows below.
    QTest::newRow("salvataggio interrotto, in minuscole") << "it01234567897_0001p.xml"
                                                          << "segnato"
                                                          << "rimosso";
    // The same name as the interrupted save but without a mark. It may be the user's one copy, so
    // it is moved and not removed.
    QTest::newRow("fattura inviata riportata nella cartella") << "IT01234567897_0001P.xml"
                                                              << "file"
                                                              << "spostato";
    QTest::newRow("fattura inviata riportata, in minuscole") << "it01234567897_0001p.xml"
                                                             << "file"
                                                             << "spostato";
    // The mark is there, yet its print is for other bytes. The file was replaced after the write
    // was cut short, so it is treated as the user's.
    QTest::newRow("riportata sopra una scrittura interrotta") << "IT01234567897_0001P.xml"
                                                              << "segnato altro"
                                                              << "spostato";
    // On disk this looks just like "salvataggio interrotto": same name, same bytes, same mark.
    // Only the lock on the database tells that the writer is still at work.
    QTest::newRow("un altro PC a metà del salvataggio") << "IT01234567897_0001P.xml"
                                                        << "altro PC"
                                                        << "resta";
    QTest::newRow("fattura con la sua riga") << "IT01234567897_0000A.xml"
                                             << "file"
                                             << "resta";
    QTest::newRow("la sua riga in altre maiuscole") << "it01234567897_0000a.XML"
                                                    << "file"
                                                    << "resta";
    // The row counts for more than the mark: the save did reach its commit, so the file stays and
    // the mark alone is cleared.
    QTest::newRow("la sua riga, segnata") << "IT01234567897_0000A.xml"
                                          << "segnato"
                                          << "resta";
    QTest::newRow("notifica") << "IT01234567897_0000A_RC_001.xml"
                              << "file"
                              << "resta";
    // A signed file without a row is left alone, even though the same name without .p7m would be
    // moved.
    QTest::newRow("firmata senza riga") << "IT01234567897_0001P.xml.p7m"
                                        << "file"
                                        << "resta";
    // The tidying is given the company's fiscal code, 01234567897. A name that starts with another
    // one is not its business.
    QTest::newRow("di un altro codice fiscale") << "IT09876543210_0001P.xml"
                                                << "file"
                                                << "resta";
    QTest::newRow("nascosto dell'utente") << ".nota.txt"
                                          << "file"
                                          << "resta";
    // The hyphen in the suffix breaks the shape of a working copy, so one character separates this
    // file from the removed ones above.
    QTest::newRow("nascosto quasi una copia") << ".IT01234567897_0001P.xml.a-b"
                                              << "file"
                                              << "resta";
    // Left where it is although a regular file of the same name would be moved.
    QTest::newRow("collegamento senza riga") << "IT01234567897_0001P.xml"
                                             << "link"
                                             << "resta";
}

void TestArchivioRegistroFE::riordinaCartella()
{
    QFETCH(QString, nome);
    QFETCH(QString, caso);
    QFETCH(QString, esito);
    // Adds a notification to the register, so the folder also holds a file that must survive
    // whatever the case plants.
    m_a->notifica(AziendaFE::Notifica{.IDFatturaElettronica = m_a->idRegistro});
    const QString cartella = m_a->cartellaFE();
    const QString file = cartella + nome;
    const QByteArray contenuto = "<p:FatturaElettronica/>";
    // Set in the "altro PC" case alone; further down it also serves as the test for that case.
    std::shared_ptr<tg::Connessione> altroPc;
    if (caso == "altro PC") {
        // Its save holds the company database from before its mark until its commit.
        altroPc = m_a->altroPc();
        // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first statement
        // and lock nothing, and the tidying would go ahead.
        altroPc->Esegui(QStringLiteral("BEGIN IMMEDIATE"));
        // Shortens the wait on the tidying's side to 200 milliseconds, so the refusal comes
        // quickly. It is set on the company's connection, the one that meets the lock.
        sqlite3_busy_timeout(m_a->db()->Handle(), 200);
    }
    if (caso == "link") {
        const QString fuori = m_a->cartelle.radice() + QStringLiteral("fuori.xml");
        QFile f(fuori);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("<altro/>") == 8);
        // Closed before the link is made and the tidying runs, so that the bytes are on disk and
        // not in a buffer.
        f.close();
        QVERIFY(QFile::link(fuori, file));
    } else {
        // The mark comes before the file, as in a real write. Its print is that of the planted
        // bytes, except for "segnato altro", where it belongs to "<altro/>" and so doesn't match.
        if (caso != "file")
            ScrittureInCorso::Segna(file, ScrittureInCorso::Impronta(caso == "segnato altro" ? "<altro/>" : contenuto),
                                    ScrittureInCorso::Operazione::Scrittura);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenuto) > 0);
    }

    // Stays empty when the tidying is refused, so the same comparisons below hold for that case
    // too.
    ArchivioRegistroFE::Riordino r;
    if (altroPc) {
        // The tidying waits for the lock, and touches nothing without it.
        QVERIFY_THROWS_EXCEPTION(Errore, archivio().RiordinaCartella(cartella, QStringLiteral("01234567897")));
        // Mark and file share one name, the mark in its own folder. It must outlast the refused
        // run, because the other PC still depends on it.
        QVERIFY(QFileInfo::exists(cartella + ScrittureInCorso::NomeCartellaSegni + QLatin1Char('/') + nome));
        // Gives the lock back before the company is taken down.
        altroPc->Esegui(QStringLiteral("ROLLBACK"));
    } else {
        r = archivio().RiordinaCartella(cartella, QStringLiteral("01234567897"));
    }
    // exists follows a link to its target, so isSymLink is asked too: what matters is whether
    // something still bears the name.
    QCOMPARE(QFileInfo(file).exists() || QFileInfo(file).isSymLink(), esito == "resta");
    // The two lists are joined, so a removed file must be reported once in all, under the name it
    // had on disk, lower case included.
    QCOMPARE(r.copie + r.orfani, esito == "rimosso" ? QStringList{nome} : QStringList());
    // Tells the lists apart: a removed name that starts with a dot is a working copy, one without
    // is an orphan of a save.
    QCOMPARE(r.orfani.size(), esito == "rimosso" && !nome.startsWith(QLatin1Char('.')) ? 1 : 0);
    RiordinoDiProva::VerificaEstranei(r.estranei, cartella, nome, contenuto, esito == "spostato");
    // A failed check inside the helper leaves just the helper. Without this line the test would go
    // on and report further errors that hide the first.
    if (QTest::currentTestFailed())
        return;
    // No mark outlives a tidying that ran.
    if (!altroPc)
        QVERIFY(!QFileInfo::exists(cartella + ScrittureInCorso::NomeCartellaSegni));
    // The register's own files stay in every case.
    QVERIFY(QFileInfo::exists(cartella + QStringLiteral("IT01234567897_0000A_RC_001.xml")));
}

// The same e-invoice brought back twice: the second one does not take the
// first one's place aside.
void TestArchivioRegistroFE::riordinaCartellaDueVolte()
{
    const QString cartella = m_a->cartellaFE();
    const QString nome = QStringLiteral("IT01234567897_0001P.xml");
    // The first round moves the file away, which frees its name for the second. The contents
    // differ so that the two can be told apart afterwards.
    for (const QByteArray &contenuto : {QByteArray("<prima/>"), QByteArray("<seconda/>")}) {
        ArchiviGuasti::Scrivi(cartella + nome, contenuto);
        const ArchivioRegistroFE::Riordino r = archivio().RiordinaCartella(cartella, QStringLiteral("01234567897"));
        // size_t because QCOMPARE wants the same type on both sides.
        QCOMPARE(r.estranei.size(), size_t(1));
    }
    // The earlier file keeps the plain name; the later one gets " (2)" before its extension.
    // Neither may be overwritten, since both could be the user's.
    QCOMPARE(ArchiviGuasti::Contenuto(cartella + "NonRegistrati/" + nome), QByteArray("<prima/>"));
    QCOMPARE(ArchiviGuasti::Contenuto(cartella + "NonRegistrati/IT01234567897_0001P (2).xml"),
             QByteArray("<seconda/>"));
}

void TestArchivioRegistroFE::impronta_data()
{
    QTest::addColumn<QByteArray>("dati");
    QTest::addColumn<QByteArray>("attesa"); // "" the print as Qt's SHA-256 makes it
    // The print is the size in decimal, a space and the hash in lower-case hex. An empty input has
    // one too: size 0 and the well-known SHA-256 of nothing.
    QTest::newRow("vuoto") << QByteArray()
                           << QByteArray("0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("3 ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // More than one block of a file's reading.
    QByteArray grande(600 * 1024 + 17, Qt::Uninitialized);
    // A pattern that can be repeated and isn't uniform, so blocks read twice, skipped or swapped
    // would change the hash. The size, 614417 bytes, isn't a round number of kilobytes, which
    // leaves a short last block.
    for (qsizetype i = 0; i < grande.size(); ++i)
        grande[i] = char((i * 7919) >> 3);
    // No expected value is written out; the empty one makes the test compute it, starting with
    // "614417 ".
    QTest::newRow("più blocchi") << grande << QByteArray();
}

// A mark's print (size and SHA-256) is the same for the bytes about to be
// written and for the file that holds them, and the same as the program's
// earlier versions (Qt's SHA-256) make it on another PC of the office.
void TestArchivioRegistroFE::impronta()
{
    QFETCH(QByteArray, dati);
    QFETCH(QByteArray, attesa);
    // Used for the large case. Qt's own hash is the yardstick here, independent of the functions
    // under test.
    if (attesa.isEmpty())
        attesa =
            QByteArray::number(dati.size()) + ' ' + QCryptographicHash::hash(dati, QCryptographicHash::Sha256).toHex();
    const QString file = m_a->cartellaFE() + QStringLiteral("IT01234567897_0001P.xml");
    ArchiviGuasti::Scrivi(file, dati);
    // Both functions are compared with the same text, so they also agree with each other. If they
    // didn't, an interrupted write would look like the user's file and be moved instead of
    // removed.
    QCOMPARE(ScrittureInCorso::Impronta(dati), attesa);
    QCOMPARE(ScrittureInCorso::ImprontaFile(file), attesa);
}

PROVA_MAIN(TestArchivioRegistroFE)
} // namespace tst_archivioregistrofe

#include "tst_archivioregistrofe.moc"
