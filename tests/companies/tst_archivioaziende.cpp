// Creating, duplicating, deleting a company and putting back its automatic
// copies, on a real data folder; a company held open by a second program.
#include "support/AmbienteAziende.h"

#include "common/Errore.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "companies/ArchivioAziende.h"
#include "companies/mCataloghi.h"
#include "database/BloccoAzienda.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QProcess>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tst_archivioaziende {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

namespace {

// The text of the Errore the call throws; empty when it throws none.
QString erroreDi(const std::function<void()> &chiamata)
{
    // Other exception types pass through and fail the test. An Errore with an empty text would
    // look like no error at all, so callers compare with the full expected message.
    try {
        chiamata();
    } catch (const Errore &e) {
        return e.Descrizione();
    }
    return QString();
}

// Reads through a connection of its own, so it returns committed data whatever the program has
// open. The columns of a row are joined with a bar and a null reads as empty text, which is why
// expected rows can hold two bars in a row.
QStringList righe(const QString &file, const QString &sql)
{
    QStringList r;
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, sql.toStdString());
    while (q.executeStep()) {
        QStringList valori;
        for (int i = 0; i < q.getColumnCount(); ++i)
            valori << QString::fromStdString(q.getColumn(i).getString());
        r << valori.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace

// Checks the company store against real files and databases. init gives each test and each data
// row a fresh folder, so nothing carries over between them. The usual path is to make a company,
// add its catalogue row, put it in line, run one operation, then compare folders, catalogue and
// session with what they were. Failures are expected as a thrown Errore, never as a message box,
// so the tests check both the text thrown and that detti() is empty.
class TestArchivioAziende : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void normalizzaSigla_data();
    void normalizzaSigla();
    void aziendaEsistente();
    void creaAzienda_data();
    void creaAzienda();
    void creaAziendaFallita_data();
    void creaAziendaFallita();
    void siglaOccupata();
    void nuovaSiglaRifiutata_data();
    void nuovaSiglaRifiutata();
    void duplicaAzienda();
    void duplicaAziendaCatalogoRifiuta();
    void duplicaAziendaCausa_data();
    void duplicaAziendaCausa();
    void copiaDatabaseInUso_data();
    void copiaDatabaseInUso();
    void eliminaAzienda();
    void eliminaAziendaRinominaFallita();
    void ripristinaCopie();
    void aziendaInUsoDaAltroProgramma();
    void ricostruzioneERiapertura_data();
    void ricostruzioneERiapertura();

private:
    // What was told under the captions of the company windows and of the
    // automatic copies (the store tells nothing: its windows do).
    QStringList detti() const;
    void apriInLinea(const QString &codice);
    std::unique_ptr<AmbienteAziende> m_a;
};

// Messages come grouped by caption, not in the order they were shown, and those under other
// captions are left out. Use m_a->testi() where no message at all is allowed.
QStringList TestArchivioAziende::detti() const
{
    QStringList t;
    for (const QString &titolo : {ArchivioAziende::TitoloNuovo, ArchivioAziende::TitoloSalvaConNome,
                                  ArchivioAziende::TitoloElimina, ArchivioAziende::TitoloRipristinoCopie})
        t << m_a->testi(titolo);
    return t;
}

void TestArchivioAziende::init()
{
    m_a = std::make_unique<AmbienteAziende>();
}

void TestArchivioAziende::cleanup()
{
    // Undoes the fixed time set by eliminaAzienda. QtTest calls cleanup after a failed test too,
    // so a frozen clock cannot leak into the next one.
    Orologio::Imposta({});
    m_a.reset();
}

// Puts the company in line, checks that it really opened, then clears the recorded messages so
// that detti() reports only the operation under test. A failed check here returns from this helper
// alone; the test is marked as failed but its own body goes on.
void TestArchivioAziende::apriInLinea(const QString &codice)
{
    md::ImpostaAziendaInLinea(codice);
    md::ApriAzienda(true);
    QCOMPARE(md::CodiceAziendaInLinea(), codice);
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    m_a->servizi.azzera();
}

// Letters are upper-cased, while signs, spaces and accented letters are dropped rather than
// replaced: "ab-1 c" gives AB1C, and "càsa" gives CSA, not CASA. Since the dot goes too, a typed
// code can never spell the name of a kept copy such as ABC.BAK.
void TestArchivioAziende::normalizzaSigla_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("sigla");
    QTest::newRow("segni e spazi") << "ab-1 c"
                                   << "AB1C";
    QTest::newRow("punto di una copia") << "abc.bak"
                                        << "ABCBAK";
    QTest::newRow("accentate") << "càsa"
                               << "CSA";
}

void TestArchivioAziende::normalizzaSigla()
{
    QFETCH(QString, testo);
    QFETCH(QString, sigla);
    QCOMPARE(ArchivioAziende::NormalizzaSigla(testo), sigla);
}

// What counts is the company database, not the folder. SiglaOccupata is the stricter question:
// there an empty folder is enough.
void TestArchivioAziende::aziendaEsistente()
{
    m_a->creaAzienda(QStringLiteral("AB1C"), QStringLiteral("Prima"));
    QVERIFY(QDir().mkpath(m_a->ditte() + QStringLiteral("VUOTA")));
    QVERIFY(ArchivioAziende::AziendaEsistente(QStringLiteral("AB1C")));
    // A folder without a company database does not count.
    QVERIFY(!ArchivioAziende::AziendaEsistente(QStringLiteral("VUOTA")));
    QVERIFY(!ArchivioAziende::AziendaEsistente(QStringLiteral("ALTRA")));
}

void TestArchivioAziende::creaAzienda_data()
{
    QTest::addColumn<bool>("mettiInLinea");
    QTest::addColumn<bool>("cartellaPresente");
    QTest::newRow("messa in linea") << true << false;
    QTest::newRow("non in linea") << false << false;
    QTest::newRow("cartella già presente") << true << true;
}

void TestArchivioAziende::creaAzienda()
{
    QFETCH(bool, mettiInLinea);
    QFETCH(bool, cartellaPresente);
    // A company is already open, so that the row "non in linea" can show that creating another one
    // leaves the session and its path alone.
    m_a->creaAzienda(QStringLiteral("PRIMA"), QStringLiteral("Prima"));
    apriInLinea(QStringLiteral("PRIMA"));
    const QString slotPrima = tg::Percorso(tg::PercorsoAzienda);
    // A folder without a database does not prevent the creation, and the file in it must still be
    // there afterwards.
    if (cartellaPresente)
        AmbienteAziende::scriviFile(m_a->cartelle.azienda(QStringLiteral("AB1C")) + QStringLiteral("nota.txt"));

    // The apostrophe in the name would break a statement that pasted it between quotes, so its way
    // into both databases is tested as well.
    ArchivioAziende::CreaAzienda(QStringLiteral("AB1C"), QStringLiteral("Studio D'Amico & C."), mettiInLinea);

    const QString file = m_a->cartelle.fileAzienda(QStringLiteral("AB1C"));
    // Sorting by ID checks the order of insertion too: 22, 10, 4, 5. Rates are in ten-thousandths,
    // so 220000 is 22 per cent. The empty places between bars are AswTipoEsenzione and
    // NuovaNatura.
    QCOMPARE(righe(file, QStringLiteral("SELECT Codice, Descrizione, Aliquota, SiglaContabilita, Natura, "
                                        "AswTipoEsenzione, EsenzioneBollo, NuovaNatura, Nuovo FROM SigleIva "
                                        "ORDER BY ID")),
             QStringList({QStringLiteral("   22|Aliquota al 22%|220000|22|0||0||1"),
                          QStringLiteral("   10|Aliquota al 10%|100000|10|0||0||1"),
                          QStringLiteral("    4|Aliquota al 4%|40000|4|0||0||1"),
                          QStringLiteral("    5|Aliquota al 5%|50000|5|0||0||1")}));
    QCOMPARE(righe(file, QStringLiteral("SELECT Sigla, Descrizione, ContoContabilita FROM PianoDeiConti")),
             QStringList(QStringLiteral("700600|Prestazioni di servizi|700600")));
    QCOMPARE(righe(file, QStringLiteral("SELECT Sigla, Denominazione, DescrizioneDocumento, DescrizioneDocumentoNC, "
                                        "DescrizioneDocumentoPF, IntestazioneColonna1 FROM DatiStudio")),
             QStringList(QStringLiteral("AB1C|Studio D'Amico & C.|Fattura|Nota di Credito|Fattura Pro-forma|"
                                        "Oggetto della prestazione")));
    // The third field is the catalogue key derived from the name: upper case, with spaces,
    // apostrophe, ampersand and dot removed. The two zeros are the Delega and AttivaFatturaPA
    // flags.
    QVERIFY(m_a->righeCatalogo().contains(QStringLiteral("AB1C|Studio D'Amico & C.|STUDIODAMICOC|0|0")));
    // The store tells nothing: the window does.
    QCOMPARE(detti(), QStringList());
    if (cartellaPresente)
        QVERIFY(QFileInfo::exists(m_a->cartelle.azienda(QStringLiteral("AB1C")) + QStringLiteral("nota.txt")));
    if (mettiInLinea) {
        QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("AB1C"));
        QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    } else {
        QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("PRIMA"));
        QCOMPARE(tg::Percorso(tg::PercorsoAzienda), slotPrima);
    }
}

// A creation that fails says why on the line after the system's words, and
// removes only what it made.
void TestArchivioAziende::creaAziendaFallita_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<bool>("cartellaPresente");
    QTest::addColumn<QString>("causa"); // @CARTELLA@: the company's folder, without the final separator
    const QString nomeLungo =
        QStringLiteral("Il campo 'Denominazione' è troppo piccolo per accettare la quantità di dati che si è tentato "
                       "di aggiungere. Provare a inserire o incollare una quantità minore di dati.");
    const QString catalogoChiuso = QStringLiteral("Impossibile trovare l'elemento 'dbCatalogoDitte' nell'insieme "
                                                  "corrispondente al nome o al numero ordinale richiesto.");
    // A folder nobody writes: the system's own for the administrator, who writes any other.
    const QString chiusa = ::geteuid() == 0 ? QStringLiteral(": operazione non consentita: verificare i permessi del "
                                                             "file e della cartella")
                                            : QStringLiteral(": permesso negato: verificare i permessi del file e "
                                                             "della cartella");
    // Each cause is tried with a new folder and with one that already holds files, because the
    // clean-up differs: the first must disappear, the second must keep what it had. The last two
    // rows fail before there is a folder to clean up.
    QTest::newRow("dati, cartella nuova") << "dati" << false << nomeLungo;
    QTest::newRow("dati, cartella con file") << "dati" << true << nomeLungo;
    QTest::newRow("catalogo, cartella nuova") << "catalogo" << false << catalogoChiuso;
    QTest::newRow("catalogo, cartella con file") << "catalogo" << true << catalogoChiuso;
    QTest::newRow("cartella dei dati in sola lettura")
        << "solaLettura" << false << QStringLiteral("impossibile creare la cartella \"@CARTELLA@\"") + chiusa;
    QTest::newRow("un file con il nome della sigla")
        << "file" << false << "impossibile creare la cartella \"@CARTELLA@\": esiste già un file con lo stesso nome";
}

void TestArchivioAziende::creaAziendaFallita()
{
    QFETCH(QString, guasto);
    QFETCH(bool, cartellaPresente);
    QFETCH(QString, causa);
    if (guasto == QLatin1String("solaLettura")) {
        // Permission bits do not stop root, so taking write access from DIT would not make the
        // creation fail. The DIT path is pointed at /sys/ instead, where not even root can make a
        // folder. The system's answer differs too, and chiusa in the data function is chosen by
        // the same condition.
        if (::geteuid() == 0) {
            tg::Percorso(tg::PercorsoDitte, QStringLiteral("/sys/"));
        } else {
            QVERIFY(QFile::setPermissions(m_a->ditte(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
    }
    // Runs also when a check returns early. Without write permission the temporary folder could
    // not be emptied at the end of the test.
    const auto riapri = qScopeGuard([this] {
        QFile::setPermissions(m_a->ditte(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // Worked out after the DIT path may have been moved to /sys/, so that the expected message
    // names the folder really tried. CartellaAzienda returns it without the final separator, which
    // is added here and chopped again where the bare name is needed.
    const QString cartella = ArchivioAziende::CartellaAzienda(QStringLiteral("AB1C")) + QLatin1Char('/');
    if (cartellaPresente) {
        AmbienteAziende::scriviFile(cartella + QStringLiteral("nota.txt"), "da tenere");
        AmbienteAziende::scriviFile(cartella + QStringLiteral("Documenti/lettera.txt"), "da tenere");
    }
    // Without its final separator the path names a plain file, sitting exactly where the company's
    // folder should go.
    if (guasto == QLatin1String("file"))
        AmbienteAziende::scriviFile(cartella.chopped(1), "da tenere");
    // With its connection closed the catalogue is no longer among the open ones, which is the
    // cause that catalogoChiuso spells out.
    if (guasto == QLatin1String("catalogo"))
        tg::ChiudiDatabase(MainModulo::ConnessioneCatalogo);
    // A name longer than its field makes the company data fail.
    const QString nome = guasto == QLatin1String("dati") ? QString(61, QLatin1Char('n')) : QStringLiteral("Studio");

    const QString testo = erroreDi([&] { ArchivioAziende::CreaAzienda(QStringLiteral("AB1C"), nome, true); });

    QCOMPARE(testo, QStringLiteral("Creazione azienda NON effettuata: errore durante la creazione dei dati!\r\n") +
                        causa.replace(QStringLiteral("@CARTELLA@"), cartella.chopped(1)));
    // Nothing told meanwhile, not even by the building of the database.
    QCOMPARE(m_a->testi(), QStringList());
    // Reads the file directly, so it works even in the rows where the program's catalogue
    // connection has been closed.
    QVERIFY(m_a->righeCatalogo().isEmpty());
    QVERIFY(!QFileInfo::exists(cartella + QStringLiteral("Velmorasti.db")));
    // What was there before stays; a folder the creation made goes.
    QCOMPARE(QFileInfo::exists(cartella + QStringLiteral("nota.txt")), cartellaPresente);
    QCOMPARE(QFileInfo::exists(cartella + QStringLiteral("Documenti/lettera.txt")), cartellaPresente);
    // Three outcomes. A folder that was there holds exactly its two earlier entries; a file that
    // took the name is the single entry with AB1C in it; otherwise no folder is left.
    if (cartellaPresente)
        QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("Documenti"), QStringLiteral("nota.txt")}));
    else if (guasto == QLatin1String("file"))
        QCOMPARE(AmbienteAziende::albero(m_a->ditte()).filter(QStringLiteral("AB1C")).size(), 1);
    else
        QVERIFY(!QFileInfo::exists(cartella));
    // The creation was asked to put the company in line, so an empty code shows that the session
    // is not switched before everything has succeeded.
    QVERIFY(md::CodiceAziendaInLinea().isEmpty());
}

// Any entry of DIT takes a code, even an empty folder or a plain file, whereas AziendaEsistente
// wants a database inside.
void TestArchivioAziende::siglaOccupata()
{
    QVERIFY(QDir().mkpath(m_a->ditte() + QStringLiteral("ABC2")));
    QVERIFY(QDir().mkpath(m_a->ditte() + QStringLiteral("ABC.BAK")));
    AmbienteAziende::scriviFile(m_a->ditte() + QStringLiteral("FILE"));
    // A folder or a file of DIT takes the code; a kept copy cannot be typed, and ABCBAK does not clash with it.
    QVERIFY(ArchivioAziende::SiglaOccupata(QStringLiteral("ABC2")));
    QVERIFY(ArchivioAziende::SiglaOccupata(QStringLiteral("FILE")));
    QVERIFY(!ArchivioAziende::SiglaOccupata(ArchivioAziende::NormalizzaSigla(QStringLiteral("ABC.BAK"))));
    QVERIFY(!ArchivioAziende::SiglaOccupata(QStringLiteral("ABC3")));
}

// The store checks a new code again and throws what the window would have
// said: nothing is written, and the company in line stays open.
void TestArchivioAziende::nuovaSiglaRifiutata_data()
{
    QTest::addColumn<bool>("duplica");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nuova, esistente") << false << "ABC"
                                      << "È già stata creata un'azienda con sigla ABC.";
    // CON is a device name reserved by Windows, so it is refused as a folder name although it
    // consists of plain letters.
    QTest::newRow("nuova, non valida") << false << "CON"
                                       << "Sigla azienda non valida: 'CON'";
    QTest::newRow("copia, esistente") << true << "ABC"
                                      << "Sigla azienda già esistente!";
    // VUOTA is a folder without a database. It is enough to refuse a copy, while a creation may
    // use such a folder, as the row "cartella già presente" of creaAzienda shows; hence no
    // matching row for a new company.
    QTest::newRow("copia, cartella presente") << true << "VUOTA"
                                              << "Sigla azienda già esistente!";
    QTest::newRow("copia, non valida") << true << "CON"
                                       << "Sigla azienda non valida: 'CON'";
}

void TestArchivioAziende::nuovaSiglaRifiutata()
{
    QFETCH(bool, duplica);
    QFETCH(QString, codice);
    QFETCH(QString, messaggio);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    QVERIFY(QDir().mkpath(m_a->ditte() + QStringLiteral("VUOTA")));
    // creaAzienda writes the company's own database but not the catalogue, so a test that needs
    // the row has to add it.
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("ABC"),
                             QStringLiteral("Studio Rossi"));
    apriInLinea(QStringLiteral("ABC"));
    const QStringList voci = m_a->vociDitte();

    // The question a window asks beforehand and the error the store throws must give the same
    // text. They are checked one after the other on the same state, since neither may change
    // anything.
    QCOMPARE(ArchivioAziende::RifiutoNuovaSigla(codice, duplica), messaggio);
    QCOMPARE(erroreDi([&] {
                 if (duplica)
                     ArchivioAziende::DuplicaAzienda(codice);
                 else
                     ArchivioAziende::CreaAzienda(codice, QStringLiteral("Altra"), true);
             }),
             messaggio);

    // The lists of entries are compared whole, so a half-made folder or a leftover work folder
    // would show up here.
    QCOMPARE(m_a->vociDitte(), voci);
    QCOMPARE(m_a->righeCatalogo().size(), 1);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(detti(), QStringList());
}

void TestArchivioAziende::duplicaAzienda()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    AmbienteAziende::scriviFile(m_a->cartelle.azienda(QStringLiteral("ABC")) + QStringLiteral("Allegati/00001/a.txt"),
                                "allegato");
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("ABC"),
                             QStringLiteral("Studio Rossi"));
    // DuplicaAzienda is given the new code alone: its source is the company in line, which
    // therefore has to be open first.
    apriInLinea(QStringLiteral("ABC"));

    ArchivioAziende::DuplicaAzienda(QStringLiteral("ABC2"));

    QCOMPARE(detti(), QStringList());
    // Only the catalogue calls the new company "Copia di ..." and derives a key from that. The
    // databases are compared row by row just below and must be equal, so the name stored inside
    // the copy remains that of the source.
    QCOMPARE(m_a->righeCatalogo(), QStringList({QStringLiteral("ABC|Studio Rossi|STUDIOROSSI|0|0"),
                                                QStringLiteral("ABC2|Copia di Studio Rossi|COPIADISTUDIOROSSI|0|0")}));
    QCOMPARE(AmbienteAziende::contenuto(m_a->cartelle.fileAzienda(QStringLiteral("ABC2"))),
             AmbienteAziende::contenuto(m_a->cartelle.fileAzienda(QStringLiteral("ABC"))));
    QFile allegato(m_a->cartelle.azienda(QStringLiteral("ABC2")) + QStringLiteral("Allegati/00001/a.txt"));
    QVERIFY(allegato.open(QIODevice::ReadOnly));
    QCOMPARE(allegato.readAll(), QByteArray("allegato"));
    // No work folder left; the source back in line and open.
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("ABC"), QStringLiteral("ABC2")}));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

void TestArchivioAziende::duplicaAziendaCatalogoRifiuta()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    mCataloghi::AggiungiRiga(catalogo, QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    // Created after the row for ABC has been added, because the trigger would reject that one as
    // well. From here on every insert into the catalogue aborts, which makes the duplication fail
    // at its catalogue row.
    catalogo.Esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON ElencoAziende "
                                   "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    apriInLinea(QStringLiteral("ABC"));

    // The trigger's own words are the cause.
    QCOMPARE(erroreDi([] { ArchivioAziende::DuplicaAzienda(QStringLiteral("ABC2")); }),
             QStringLiteral("Duplicazione azienda NON effettuata: errore durante la duplicazione dati!\r\nrifiutata"));

    QCOMPARE(detti(), QStringList());
    // The folder of the copy must be gone again, and no transaction may stay open on the shared
    // catalogue connection: a level other than 0 would draw later writes into it.
    QCOMPARE(m_a->vociDitte(), QStringList(QStringLiteral("ABC")));
    QCOMPARE(m_a->righeCatalogo().size(), 1);
    QCOMPARE(catalogo.LivelloTransazione(), 0);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
}

// A copy that cannot be made says why on the line after the system's words,
// in Italian: nothing of SQLite's English, and no copy left.
void TestArchivioAziende::duplicaAziendaCausa_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa"); // %1: the company's folder
    QTest::newRow("database danneggiato")
        << "danneggiato"
        << "database \"%1GestioneSDI.db\": il file non è un archivio del programma o è danneggiato";
    QTest::newRow("file che non è un file ordinario") << "pipe"
                                                      << "\"%1Coda\" non è un file ordinario e non viene aperto";
    QTest::newRow("database tenuto da un altro utente")
        << "inUso"
        << "database \"%1Registro.db\": archivio in uso da un altro utente: riprovare tra qualche istante";
}

void TestArchivioAziende::duplicaAziendaCausa()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    const QString abc = m_a->cartelle.azienda(QStringLiteral("ABC"));
    // The 15 characters and their closing zero are the 16 bytes every SQLite file starts with; the
    // rest is filler. The file therefore looks like a database from its signature and fails only
    // when it is really read. The pipe is there because opening one for reading waits for a
    // writer, so a copy that opened it would hang. VACUUM INTO makes Registro.db a sound second
    // database to lock.
    if (guasto == QLatin1String("danneggiato"))
        AmbienteAziende::scriviFile(abc + QStringLiteral("GestioneSDI.db"),
                                    QByteArray("SQLite format 3", 16) + QByteArray(8192, 'x'));
    else if (guasto == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(abc + QStringLiteral("Coda")).constData(), 0600), 0);
    else
        Esegui(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"),
               {abc + QStringLiteral("Registro.db")});
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("ABC"),
                             QStringLiteral("Studio Rossi"));
    apriInLinea(QStringLiteral("ABC"));
    // Another user holds a database of the company for the whole copy.
    const int attesa = ArchivioAziende::ImpostaAttesaDatabaseInUso(200);
    // The setter returns the previous wait, and the guard puts it back even when a check returns
    // early; otherwise the short wait would apply to the tests that follow.
    const auto ripristina = qScopeGuard([attesa] { ArchivioAziende::ImpostaAttesaDatabaseInUso(attesa); });
    // Declared outside the block so that the lock lasts until the end of the test, through the
    // whole duplication.
    std::unique_ptr<SQLite::Database> altro;
    if (guasto == QLatin1String("inUso")) {
        altro = std::make_unique<SQLite::Database>((abc + QStringLiteral("Registro.db")).toStdString(),
                                                   SQLite::OPEN_READWRITE);
        // The lock is taken on Registro.db, which the program does not keep open, and after
        // apriInLinea, so that the company itself opens normally and only the copying meets it.
        altro->exec("BEGIN EXCLUSIVE");
    }

    const QString testo = erroreDi([] { ArchivioAziende::DuplicaAzienda(QStringLiteral("ABC2")); });

    QCOMPARE(testo, QStringLiteral("Duplicazione azienda NON effettuata: errore durante la duplicazione dati!\r\n") +
                        causa.arg(abc));
    // Part of SQLite's own wording for a damaged file, which must not reach the user.
    QVERIFY2(!testo.contains(QLatin1String("not a database")), qPrintable(testo));
    QCOMPARE(m_a->vociDitte(), QStringList(QStringLiteral("ABC")));
    QCOMPARE(m_a->righeCatalogo().size(), 1);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
}

// A database that another user is writing is copied as it was last
// committed; one that another user keeps locked is waited for a bounded time,
// then the copy fails with the cause and leaves no file of its own (an
// earlier copy there stays as it was).
void TestArchivioAziende::copiaDatabaseInUso_data()
{
    QTest::addColumn<QString>("blocco");
    QTest::addColumn<bool>("copiaPrecedente");
    QTest::addColumn<bool>("riuscita");
    // BEGIN IMMEDIATE reserves the right to write but still lets others read, so the copy
    // succeeds. BEGIN EXCLUSIVE shuts readers out as well, so the copy has to give up after the
    // wait.
    QTest::newRow("un altro utente scrive") << "BEGIN IMMEDIATE" << false << true;
    QTest::newRow("un altro utente tiene l'archivio") << "BEGIN EXCLUSIVE" << false << false;
    QTest::newRow("tenuto, copia precedente") << "BEGIN EXCLUSIVE" << true << false;
}

void TestArchivioAziende::copiaDatabaseInUso()
{
    QFETCH(QString, blocco);
    QFETCH(bool, copiaPrecedente);
    QFETCH(bool, riuscita);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    const QString origine = m_a->cartelle.fileAzienda(QStringLiteral("ABC"));
    const QString copia = m_a->cartelle.radice() + QStringLiteral("Copia.db");
    if (copiaPrecedente)
        AmbienteAziende::scriviFile(copia, "copia precedente");
    const int attesa = ArchivioAziende::ImpostaAttesaDatabaseInUso(200);
    const auto ripristina = qScopeGuard([attesa] { ArchivioAziende::ImpostaAttesaDatabaseInUso(attesa); });
    // A second connection in the same process is enough: SQLite keeps connections apart as it does
    // different users.
    SQLite::Database altro(origine.toStdString(), SQLite::OPEN_READWRITE);
    altro.exec(blocco.toStdString());
    // Never committed. If the copy contained 'In corso', it would have taken the other user's
    // unfinished work.
    altro.exec("UPDATE DatiStudio SET Denominazione = 'In corso'");

    QString motivo;
    QCOMPARE(ArchivioAziende::CopiaDatabase(origine, copia, &motivo), riuscita);
    // Releases the lock before the checks.
    altro.exec("ROLLBACK");

    if (riuscita) {
        QCOMPARE(motivo, QString());
        QCOMPARE(righe(copia, QStringLiteral("SELECT Denominazione FROM DatiStudio")),
                 QStringList(QStringLiteral("Studio Rossi")));
        return;
    }
    QCOMPARE(motivo,
             QStringLiteral("database \"%1\": archivio in uso da un altro utente: riprovare tra qualche istante")
                 .arg(origine));
    // A failed copy must neither overwrite nor remove a file already at the target, and must leave
    // nothing there if there was none.
    if (copiaPrecedente) {
        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("copia precedente"));
    } else {
        QVERIFY(!QFileInfo::exists(copia));
    }
    // SQLite keeps its rollback journal beside the database under this name; a leftover one would
    // betray an interrupted write.
    QVERIFY(!QFileInfo::exists(copia + QStringLiteral("-journal")));
}

void TestArchivioAziende::eliminaAzienda()
{
    const QString abc = m_a->cartelle.azienda(QStringLiteral("ABC"));
    const QString copia = m_a->ditte() + QStringLiteral("ABC.BAK/");
    // The kept copy of an earlier deletion, with sub-folders of its own.
    AmbienteAziende::scriviFile(copia + QStringLiteral("Velmorasti.db"), "vecchia");
    // The attachment numbers differ on purpose, 00002 in the kept copy and 00001 in the company,
    // so that any mixing of the two folders shows in the lists below.
    AmbienteAziende::scriviFile(copia + QStringLiteral("Allegati/00002/b.txt"));
    AmbienteAziende::scriviFile(copia + QStringLiteral("FatturePA/2023/c.xml"));
    AmbienteAziende::scriviFile(copia + QStringLiteral("Altro/d.txt"));
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    AmbienteAziende::scriviFile(abc + QStringLiteral("Allegati/00001/a.txt"));
    AmbienteAziende::scriviFile(abc + QStringLiteral("FattureFE/f.xml"));
    AmbienteAziende::scriviFile(abc + QStringLiteral("DatiDaSDI/g.xml"));
    AmbienteAziende::scriviFile(abc + QStringLiteral("DatiVersoSDI/2024/h.zip"));
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    mCataloghi::AggiungiRiga(catalogo, QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    mCataloghi::AggiungiRiga(catalogo, QStringLiteral("XYZ"), QStringLiteral("Altra"));
    apriInLinea(QStringLiteral("ABC"));
    // A fixed clock makes the dated name predictable, "ABC 2024-03-15 14-30-05.BAK", and lets the
    // second deletion below fall in the same second.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)); });
    // Taken before the deletion, with a hash for each file, to prove that the earlier copy is
    // moved and not altered.
    const QStringList copiaPrecedente = AmbienteAziende::albero(copia);

    ArchivioAziende::EliminaAzienda();

    QCOMPARE(detti(), QStringList());
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("ABC 2024-03-15 14-30-05.BAK"), QStringLiteral("ABC.BAK")}));
    // The earlier kept copy, whole, under its dated name.
    QCOMPARE(AmbienteAziende::albero(m_a->ditte() + QStringLiteral("ABC 2024-03-15 14-30-05.BAK/")), copiaPrecedente);
    // The company's files and attachments, without the exchange folders nor anything of the earlier copy.
    QStringList voci = QDir(copia).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // An automatic copy may or may not be there, so it is tolerated but not required.
    voci.removeAll(QStringLiteral("Velmorasti.bak"));
    QCOMPARE(voci, QStringList({QStringLiteral("Allegati"), QStringLiteral("Velmorasti.db")}));
    // Exactly one DatiStudio row shows that this is the real database of the deleted company and
    // not the text file "vecchia" of the earlier copy.
    QCOMPARE(AmbienteAziende::contenuto(copia + QStringLiteral("Velmorasti.db"))
                 .filter(QStringLiteral("DatiStudio:"))
                 .size(),
             1);
    QCOMPARE(QDir(copia + QStringLiteral("Allegati")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList(QStringLiteral("00001")));
    QCOMPARE(m_a->righeCatalogo(), QStringList(QStringLiteral("XYZ|Altra|ALTRA|0|0")));
    QVERIFY(md::CodiceAziendaInLinea().isEmpty());
    QVERIFY(!tg::DatabaseAperto(md::ConnessioneAzienda));

    // A new ABC deleted in the same second: each kept copy under a name of its own.
    const QStringList primaEliminata = AmbienteAziende::albero(copia);
    // Second round under the same code and the same time. The current ABC.BAK has to make room
    // again, but its dated name is taken, so it gets ".2" before the extension; the company just
    // deleted then becomes ABC.BAK. Three copies remain, and the first two are compared with their
    // snapshots.
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Verdi"));
    mCataloghi::AggiungiRiga(catalogo, QStringLiteral("ABC"), QStringLiteral("Studio Verdi"));
    apriInLinea(QStringLiteral("ABC"));
    ArchivioAziende::EliminaAzienda();
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("ABC 2024-03-15 14-30-05.2.BAK"),
                                            QStringLiteral("ABC 2024-03-15 14-30-05.BAK"), QStringLiteral("ABC.BAK")}));
    QCOMPARE(AmbienteAziende::albero(m_a->ditte() + QStringLiteral("ABC 2024-03-15 14-30-05.2.BAK/")), primaEliminata);
    QCOMPARE(AmbienteAziende::albero(m_a->ditte() + QStringLiteral("ABC 2024-03-15 14-30-05.BAK/")), copiaPrecedente);
    // No kept copy is ever a company.
    md::ChiudiAzienda(false, true);
    // The rebuild goes by the company folders. XYZ was a catalogue row without a folder and
    // disappears, and none of the three kept copies comes in, although at least two contain a real
    // database.
    mCataloghi::RicostruisciElencoAziende();
    QCOMPARE(m_a->righeCatalogo(), QStringList());
}

void TestArchivioAziende::eliminaAziendaRinominaFallita()
{
    // The company's folder cannot take the kept copy's name (here it is
    // gone): the earlier kept copy is put back whole.
    const QString copia = m_a->ditte() + QStringLiteral("ABC.BAK/");
    AmbienteAziende::scriviFile(copia + QStringLiteral("Velmorasti.db"), "vecchia");
    AmbienteAziende::scriviFile(copia + QStringLiteral("Allegati/00002/b.txt"));
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("ABC"),
                             QStringLiteral("Studio Rossi"));
    apriInLinea(QStringLiteral("ABC"));
    // Closed first, then moved away. The deletion still knows which company it is about, as the
    // code and name in the error below show.
    md::ChiudiAzienda(false, false);
    QVERIFY(QDir().rename(m_a->cartelle.azienda(QStringLiteral("ABC")), m_a->ditte() + QStringLiteral("ALTROVE")));

    const QString errore = erroreDi([] { ArchivioAziende::EliminaAzienda(); });

    // The part in brackets is the cause and is not compared; only the fixed text before and after
    // it is.
    QVERIFY(
        errore.startsWith(QStringLiteral("Errore durante l'eliminazione dell'azienda \r\nABC - Studio Rossi\r\n(")));
    QVERIFY(errore.endsWith(QStringLiteral("): l'operazione è stata annullata!")));
    QCOMPARE(detti(), QStringList());
    // No dated copy is left: ABC.BAK, which had been moved aside, is back under its own name.
    // ALTROVE is simply the folder this test moved.
    QCOMPARE(m_a->vociDitte(), QStringList({QStringLiteral("ABC.BAK"), QStringLiteral("ALTROVE")}));
    QVERIFY(QFileInfo::exists(copia + QStringLiteral("Allegati/00002/b.txt")));
    QCOMPARE(m_a->righeCatalogo().size(), 1);
    QVERIFY(md::CodiceAziendaInLinea().isEmpty());
}

void TestArchivioAziende::ripristinaCopie()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    const QString abc = m_a->cartelle.azienda(QStringLiteral("ABC"));
    // The automatic copies: the company's, the hub's of the same day, one of another day.
    Esegui(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"),
           {abc + QStringLiteral("Velmorasti.bak")});
    // Changed after the copy was made, so that the name tells the two apart: "Dopo" in the
    // database, the earlier name in the copy.
    Esegui(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Dopo'"));
    AmbienteAziende::scriviFile(abc + QStringLiteral("GestioneSDI.bak"), "copia hub");
    AmbienteAziende::scriviFile(abc + QStringLiteral("Vecchio.bak"), "altro giorno");
    QFile vecchio(abc + QStringLiteral("Vecchio.bak"));
    // The modification time can be set only on an open file. ReadWrite keeps the content, where
    // WriteOnly would truncate it.
    QVERIFY(vecchio.open(QIODevice::ReadWrite));
    QVERIFY(vecchio.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    vecchio.close();
    apriInLinea(QStringLiteral("ABC"));

    QStringList avvisi;
    // Each copy goes back over the database of the same base name: GestioneSDI.bak becomes
    // GestioneSDI.db, byte for byte, even though here it is not a database. Vecchio.bak, dated
    // three days earlier, is not put back and so leaves no Vecchio.db.
    QVERIFY(ArchivioAziende::RipristinaCopieAutomatiche(QStringLiteral("ABC"), avvisi));
    QVERIFY(avvisi.isEmpty());

    QCOMPARE(righe(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("SELECT Denominazione FROM DatiStudio")),
             QStringList(QStringLiteral("Studio Rossi")));
    QFile hub(abc + QStringLiteral("GestioneSDI.db"));
    QVERIFY(hub.open(QIODevice::ReadOnly));
    QCOMPARE(hub.readAll(), QByteArray("copia hub"));
    QVERIFY(!QFileInfo::exists(abc + QStringLiteral("Vecchio.db")));
    // The company in line open again: no message.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    QCOMPARE(detti(), QStringList());
}

void TestArchivioAziende::aziendaInUsoDaAltroProgramma()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    const QString abc = m_a->cartelle.azienda(QStringLiteral("ABC"));
    Esegui(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("VACUUM INTO ?"),
           {abc + QStringLiteral("Velmorasti.bak")});
    Esegui(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("UPDATE DatiStudio SET Denominazione = 'Dopo'"));
    mCataloghi::AggiungiRiga(tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo), QStringLiteral("ABC"),
                             QStringLiteral("Studio Rossi"));

    // A real second process is needed to stand for another user of the company. It is this same
    // test program, started with the option listed in Figli, which runs TieniAperta on the same
    // data folder.
    QProcess altro;
    // The child's errors go straight to the console, so that its standard output carries the line
    // awaited here.
    altro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    altro.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tieni-aperta"), m_a->cartelle.radice(), QStringLiteral("ABC")});
    QVERIFY(altro.waitForStarted());
    QVERIFY(altro.waitForReadyRead(60000));
    // The child prints this after it has opened the company, so from here on the folder is known
    // to be in use. Checking earlier would be a race.
    QCOMPARE(altro.readLine().trimmed(), QByteArray("APERTA"));
    QVERIFY(BloccoAzienda::InUso(abc));

    // F12: nothing put back, and said so.
    QStringList avvisi;
    QCOMPARE(erroreDi([&] { (void)ArchivioAziende::RipristinaCopieAutomatiche(QStringLiteral("ABC"), avvisi); }),
             QStringLiteral("Ripristino non effettuato: l'azienda ABC è in uso da parte di un altro utente."));
    QCOMPARE(righe(abc + QStringLiteral("Velmorasti.db"), QStringLiteral("SELECT Denominazione FROM DatiStudio")),
             QStringList(QStringLiteral("Dopo")));

    // The delete: the message of a failed rename, nothing changed.
    m_a->servizi.azzera();
    // Opening a company that someone else has open is allowed; what the other user prevents is
    // restoring and deleting it.
    apriInLinea(QStringLiteral("ABC"));
    // The error names the company "Dopo", the name now in its database, although its catalogue row
    // was added with the earlier one.
    QCOMPARE(erroreDi([] { ArchivioAziende::EliminaAzienda(); }),
             QStringLiteral("Errore durante l'eliminazione dell'azienda \r\nABC - Dopo\r\n(70 Permesso "
                            "negato: l'azienda è in uso da parte di un altro utente): l'operazione è stata "
                            "annullata!"));
    QCOMPARE(detti(), QStringList());
    QCOMPARE(m_a->vociDitte(), QStringList(QStringLiteral("ABC")));
    QCOMPARE(m_a->righeCatalogo().size(), 1);

    // Once the other program has closed it, the delete goes through.
    altro.closeWriteChannel();
    // Closing the channel ends the child's input, so its read loop stops, it closes the company
    // and returns 0. Waiting for the exit guarantees that the lock has been given up before it is
    // checked.
    QVERIFY(altro.waitForFinished(60000));
    QCOMPARE(altro.exitCode(), 0);
    QVERIFY(!BloccoAzienda::InUso(abc));
    // Put in line again after the refused attempt, so that the second deletion starts from an open
    // company like the first.
    apriInLinea(QStringLiteral("ABC"));
    ArchivioAziende::EliminaAzienda();
    QCOMPARE(m_a->vociDitte(), QStringList(QStringLiteral("ABC.BAK")));
}

void TestArchivioAziende::ricostruzioneERiapertura_data()
{
    QTest::addColumn<QString>("memorizzata"); // the company stored last
    QTest::newRow("azienda memorizzata") << "ABC";
    QTest::newRow("nessuna azienda") << "";
}

void TestArchivioAziende::ricostruzioneERiapertura()
{
    QFETCH(QString, memorizzata);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    apriInLinea(QStringLiteral("ABC"));
    // ABC is still open at this point and only the stored setting is blanked. The reopening must
    // follow that setting rather than the session, so no company is expected afterwards.
    if (memorizzata.isEmpty())
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, md::ChiaveDittaInLinea, QStringLiteral(" "));

    QList<mCataloghi::Avviso> avvisi;
    // True when a company was opened again, false when none was stored; the catalogue is rebuilt
    // in both cases.
    QCOMPARE(ArchivioAziende::RicostruisciCatalogoERiapri(avvisi), !memorizzata.isEmpty());
    QVERIFY(avvisi.isEmpty());

    // The row can only come from the rebuild, since creaAzienda does not add one.
    QCOMPARE(m_a->righeCatalogo(), QStringList(QStringLiteral("ABC|Studio Rossi|STUDIOROSSI|0|0")));
    QVERIFY(tg::DatabaseAperto(MainModulo::ConnessioneCatalogo));
    QCOMPARE(md::CodiceAziendaInLinea(), memorizzata);
    QCOMPARE(tg::DatabaseAperto(md::ConnessioneAzienda), !memorizzata.isEmpty());
}

// Commands this program can run as a child instead of its tests. The two values are the root
// folder and the company code, in the order in which aziendaInUsoDaAltroProgramma passes them; the
// number in valori must agree with the elements read from v.
const RaccoltaProve::Figli Figli = {
    {.opzione = "--tieni-aperta",
     .valori = 2,
     .esegui = [](const QStringList &v) { return AmbienteAziende::TieniAperta(v[0], v[1]); }},
};
PROVA_MAIN_CON_FIGLI(TestArchivioAziende, QApplication, Figli)

} // namespace tst_archivioaziende

#include "tst_archivioaziende.moc"
