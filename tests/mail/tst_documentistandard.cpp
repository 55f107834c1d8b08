// The standard documents' catalogue on a real catalogue file and a real
// documents folder: the file name of a title, the skeleton byte for byte,
// the title's checks (one row per rule), the numbers proposed, and saves and
// deletes with their file steps, the catalogue row and the file going
// together.
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_documentistandard {

using namespace DocumentiStandard;
namespace tg = tqGestioneTabelle;

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so a missing file never
// compares equal to an empty one.
QByteArray Contenuto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<mancante>");
}

// Replaces the whole content of the file. A failed open is silent here and shows up only in the
// comparison the test makes later.
void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (f.open(QIODevice::WriteOnly))
        f.write(dati);
}

// A documents folder with its catalogue, built by the schema engine.
class Cartella
{
public:
    // The documents path is shared by the whole process, and the schema engine creates the
    // catalogue where it points. It is therefore set to this folder just for the creation and then
    // put back, an empty earlier path becoming "/". The connection is opened last, once the
    // catalogue file exists.
    Cartella()
    {
        cartella = m_dir.path() + QStringLiteral("/DOC/");
        QDir().mkpath(cartella);
        const QString prima = tg::Percorso(tg::PercorsoDocumenti, cartella);
        if (!mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")))
            qFatal("catalogo non creato");
        tg::Percorso(tg::PercorsoDocumenti, prima.isEmpty() ? QStringLiteral("/") : prima);
        db = tg::Connessione::Apri(cartella + QStringLiteral("Catalogo.db"));
    }
    int righe() const { return db->Valore(QStringLiteral("SELECT COUNT(*) FROM CatalogoDocumenti")).toInt(); }
    // Only the .rtf files, sorted by name: Catalogo.db in the same folder stays out, and the lists
    // compare in a fixed order.
    QStringList files() const { return QDir(cartella).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name); }

    QString cartella;
    // The same connection is handed to the Archivio under test, so righe() counts on the
    // connection that Archivio works with.
    std::shared_ptr<tg::Connessione> db;

private:
    QTemporaryDir m_dir;
};

} // namespace

// Tests that touch files or rows build their own Cartella, so row ids and file names start afresh
// each time and the order of the tests does not matter.
class TestDocumentiStandard : public QObject
{
    Q_OBJECT

private slots:
    void nomeFile_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("nome");
        // Letters become upper case, spaces go and digits stay.
        QTest::newRow("esempio") << "Lettera di sollecito 2"
                                 << "LETTERADISOLLECITO2";
        QTest::newRow("punteggiatura") << "LETTERA-1"
                                       << "LETTERA1";
        // Accented letters are dropped, not turned into plain ones: "Città è" loses "à", the space
        // and "è", which leaves CITT.
        QTest::newRow("accentate tolte") << "Città è"
                                         << "CITT";
        // A title can leave no file name at all, which is why the title checks below have to
        // refuse this one.
        QTest::newRow("solo accentata") << "é"
                                        << "";
    }
    void nomeFile()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, nome);
        QCOMPARE(NomeFile(titolo), nome);
    }

    void scheletro()
    {
        const QByteArray atteso =
            "{\\rtf\\ansi\r\n"
            "{\\header \\qc {}\\par}\r\n"
            "{\\footer \\qc {}}\r\n"
            "[@INIZIODOCUMENTO]\\par \\par Inserire qui il testo del documento. La prima e l'ultima riga non devono "
            "essere cancellate o modificate. \\par \\par [@FINEDOCUMENTO]\r\n"
            "}\r\n";
        Cartella c;
        const QString file = c.cartella + QStringLiteral("PROVA.rtf");
        // The file starts out longer than the skeleton, so a creation that did not truncate it
        // would leave a tail of x and fail the comparison.
        Scrivi(file, QByteArray(5000, 'x'));
        CreaDocumentoVuoto(file);
        QCOMPARE(Contenuto(file), atteso);
        // Element 1 is the header line. Splitting at the line feed leaves the carriage return on
        // its end, and the studio's name arrives without its outer spaces.
        QCOMPARE(Scheletro(QStringLiteral("  Studio Alfa ")).split('\n')[1],
                 QByteArray("{\\header \\qc {Studio Alfa}\\par}\r"));
    }

    void controlliTitolo_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("valido") << "Lettera di sollecito 2"
                                << ""
                                << "";
        // The titles differ but the files would not: "LETTERA-1" reduces to LETTERA1, whose file
        // the test has already written.
        QTest::newRow("file di un altro documento") << "LETTERA-1"
                                                    << "" << MessaggioFileEsistente;
        // The same clash is accepted when the stored name is LETTERA1, because the file then
        // belongs to the document being edited.
        QTest::newRow("il proprio file") << "Lettera 1"
                                         << "LETTERA1"
                                         << "";
        QTest::newRow("una lettera") << "A"
                                     << "" << MessaggioLunghezzaMinima;
        QTest::newRow("solo accentate") << "é"
                                        << "" << MessaggioLunghezzaMinima;
        QTest::newRow("file di lavoro") << "Temporaneo"
                                        << "" << MessaggioNomeRiservato;
        // The reserved names are compared after the title is reduced: without the exclamation mark
        // and in upper case this is ELABORATO.
        QTest::newRow("file di lavoro con punto esclamativo") << "elaborato!"
                                                              << "" << MessaggioNomeRiservato;
    }
    void controlliTitolo()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, memorizzato);
        QFETCH(QString, messaggio);
        Cartella c;
        // The file is there for each row, so the valid title is accepted next to another
        // document's file and not just in an empty folder.
        Scrivi(c.cartella + QStringLiteral("LETTERA1.rtf"), "{\\rtf}");
        // An empty message means that the title is accepted.
        QCOMPARE(ControllaTitolo(titolo, memorizzato, c.cartella), messaggio);
    }

    void numeri()
    {
        Cartella c;
        Archivio a(c.db, c.cartella);
        QCOMPARE(a.ProssimoNumero(), 1);
        const qint32 uno = a.Salva({0, 1, QStringLiteral("Lettera 1"), QString()}, QString());
        a.Salva({0, 5, QStringLiteral("Lettera 5"), QString()}, QString());
        // The proposal is one past the highest number in use: with 1 and 5 taken it is 6, and the
        // gap from 2 to 4 is not filled.
        QCOMPARE(a.ProssimoNumero(), 6);
        // The second argument is the row to leave out of the search. Number 5 belongs to the
        // second row inserted, id 2; number 1 belongs only to the excluded row, and 3 to none, so
        // both give an empty result.
        QCOMPARE(a.AltroConNumero(5, uno), std::optional<qint32>(2));
        QCOMPARE(a.AltroConNumero(1, uno), std::optional<qint32>());
        QCOMPARE(a.AltroConNumero(3, 0), std::optional<qint32>());
    }

    void salva()
    {
        Cartella c;
        Archivio a(c.db, c.cartella);
        // Id 0 with an empty stored name asks for a new document: a row is inserted and its file
        // is created from the skeleton.
        const qint32 id = a.Salva({0, 1, QStringLiteral("Lettera di sollecito 2"), QStringLiteral("Nota")}, QString());
        QCOMPARE(c.files(), QStringList{QStringLiteral("LETTERADISOLLECITO2.rtf")});
        QCOMPARE(Contenuto(c.cartella + QStringLiteral("LETTERADISOLLECITO2.rtf")), Scheletro());
        const auto letto = a.Leggi(id);
        QVERIFY(letto);
        QCOMPARE(letto->nNumero, 1);
        QCOMPARE(letto->cTitolo, QStringLiteral("Lettera di sollecito 2"));
        QCOMPARE(letto->cNote, QStringLiteral("Nota"));

        // The user's text in the file survives a change of number and notes.
        Scrivi(c.cartella + QStringLiteral("LETTERADISOLLECITO2.rtf"), "testo dell'utente");
        // The second argument is the file name the document had before this save. The title still
        // reduces to that name, so the file must be neither recreated nor renamed.
        a.Salva({id, 7, QStringLiteral("Lettera di sollecito 2"), QStringLiteral("Altra nota")},
                QStringLiteral("LETTERADISOLLECITO2"));
        QCOMPARE(Contenuto(c.cartella + QStringLiteral("LETTERADISOLLECITO2.rtf")), QByteArray("testo dell'utente"));
        // A new title renames the file, content kept.
        a.Salva({id, 7, QStringLiteral("Sollecito"), QString()}, QStringLiteral("LETTERADISOLLECITO2"));
        // A single name in the list shows that the old file was moved, not copied.
        QCOMPARE(c.files(), QStringList{QStringLiteral("SOLLECITO.rtf")});
        QCOMPARE(Contenuto(c.cartella + QStringLiteral("SOLLECITO.rtf")), QByteArray("testo dell'utente"));
        QCOMPARE(a.Leggi(id)->cTitolo, QStringLiteral("Sollecito"));
    }

    // A file step that fails leaves the catalogue as it was.
    void salvaFallito_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        // The first column selects the branch taken in salvaFallito, and the second is the start
        // of the message expected from it.
        QTest::newRow("file mancante da rinominare") << "mancante" << MessaggioFileNonRinominato;
        QTest::newRow("cartella mancante") << "cartella" << MessaggioFileNonCreato;
        QTest::newRow("file di un altro documento") << "esistente" << MessaggioFileEsistente;
    }
    void salvaFallito()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        Cartella c;
        Archivio a(c.db, c.cartella);
        const qint32 id = a.Salva({0, 1, QStringLiteral("Lettera 1"), QString()}, QString());
        try {
            if (caso == QLatin1String("mancante")) {
                // The file is removed behind the catalogue's back, so the new title finds nothing
                // to rename.
                QFile::remove(c.cartella + QStringLiteral("LETTERA1.rtf"));
                a.Salva({id, 1, QStringLiteral("Lettera 2"), QString()}, QStringLiteral("LETTERA1"));
            } else if (caso == QLatin1String("cartella")) {
                // This Archivio shares the catalogue but points to a folder that does not exist,
                // so the row could be written while the file cannot.
                Archivio altrove(c.db, c.cartella + QStringLiteral("non/esiste/"));
                altrove.Salva({0, 2, QStringLiteral("Lettera 2"), QString()}, QString());
            } else {
                // This title reduces to LETTERA1, the file of the document saved above.
                a.Salva({0, 2, QStringLiteral("LETTERA-1"), QString()}, QString());
            }
            QFAIL("salvataggio non rifiutato");
        } catch (const Errore &e) {
            // Only the start is compared, so the message may go on with further details.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(messaggio), e.what());
        }
        // The refused save must leave neither an extra row nor a changed title, whichever branch
        // ran.
        QCOMPARE(c.righe(), 1);
        QCOMPARE(a.Leggi(id)->cTitolo, QStringLiteral("Lettera 1"));
    }

    void elimina()
    {
        Cartella c;
        Archivio a(c.db, c.cartella);
        const qint32 uno = a.Salva({0, 1, QStringLiteral("Lettera 1"), QString()}, QString());
        const qint32 due = a.Salva({0, 2, QStringLiteral("Lettera 2"), QString()}, QString());
        a.Elimina(uno);
        QCOMPARE(c.files(), QStringList{QStringLiteral("LETTERA2.rtf")});
        QCOMPARE(c.righe(), 1);
        // A missing file is no error.
        QFile::remove(c.cartella + QStringLiteral("LETTERA2.rtf"));
        // The row must go even though its file has already disappeared.
        a.Elimina(due);
        QCOMPARE(c.righe(), 0);
        // All file types are listed here, since files() would miss a leftover with another
        // extension; no name containing "eliminato" may remain after the deletes.
        QCOMPARE(QDir(c.cartella).entryList(QDir::Files).filter(QStringLiteral("eliminato")), QStringList());
    }
};

PROVA_MAIN(TestDocumentiStandard)
} // namespace tst_documentistandard

#include "tst_documentistandard.moc"
