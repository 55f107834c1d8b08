// The working files of a merge: the three parts around the markers (in any
// case, the end after the start), the file's bytes one to one as characters
// and back, and a title made a safe file name.
#include "common/Errore.h"
#include "mail/DocumentoElaborato.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_documentoelaborato {

namespace de = DocumentoElaborato;

// The tests work on plain strings and on files in a temporary folder, with no company or catalogue
// behind them.
class TestDocumentoElaborato : public QObject
{
    Q_OBJECT

private slots:
    void dividi_data()
    {
        // Where diviso is false the three parts are just fillers: dividi returns before comparing
        // them.
        QTest::addColumn<QString>("documento");
        QTest::addColumn<bool>("diviso");
        QTest::addColumn<QString>("testa");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("coda");
        QTest::newRow("maiuscole") << "{\\rtf1 A[@INIZIODOCUMENTO]Corpo[@FINEDOCUMENTO]Z}" << true << "{\\rtf1 A"
                                   << "Corpo"
                                   << "Z}";
        // The markers are found in any case, but the text around them must come back with its own
        // capitals, so the search must not return a converted copy of the document.
        QTest::newRow("minuscole, testa e coda col loro caso")
            << "Testa [@iniziodocumento]corpo @001Nominativo[@FineDocumento] Coda" << true << "Testa "
            << "corpo @001Nominativo"
            << " Coda";
        // Empty parts are still a successful division, which is distinct from the empty optional
        // given when a marker is missing.
        QTest::newRow("corpo vuoto") << "[@INIZIODOCUMENTO][@FINEDOCUMENTO]" << true << ""
                                     << ""
                                     << "";
        QTest::newRow("fine mancante") << "A[@INIZIODOCUMENTO]B" << false << ""
                                       << ""
                                       << "";
        QTest::newRow("inizio mancante") << "A[@FINEDOCUMENTO]B" << false << ""
                                         << ""
                                         << "";
        // Both markers are present, yet the only end comes before the start, so there is no body
        // to take.
        QTest::newRow("fine prima dell'inizio") << "A[@FINEDOCUMENTO]B[@INIZIODOCUMENTO]C" << false << ""
                                                << ""
                                                << "";
        // The first end after the start closes the body. A later one is ordinary text of the tail
        // and is kept there.
        QTest::newRow("seconda fine nella coda") << "[@INIZIODOCUMENTO]B[@FINEDOCUMENTO]C[@FINEDOCUMENTO]" << true << ""
                                                 << "B"
                                                 << "C[@FINEDOCUMENTO]";
    }
    void dividi()
    {
        QFETCH(QString, documento);
        QFETCH(bool, diviso);
        QFETCH(QString, testa);
        QFETCH(QString, corpo);
        QFETCH(QString, coda);
        const std::optional<de::Parti> p = de::Dividi(documento);
        QCOMPARE(p.has_value(), diviso);
        // SenzaMarcatori has to accept and refuse the same documents as Dividi, so this is checked
        // before the early return.
        QCOMPARE(de::SenzaMarcatori(documento).has_value(), diviso);
        if (!p)
            return;
        QCOMPARE(p->testa, testa);
        QCOMPARE(p->corpo, corpo);
        QCOMPARE(p->coda, coda);
        // Only the dividing pair of markers is removed: in the row with two ends the result is
        // "BC[@FINEDOCUMENTO]".
        QCOMPARE(*de::SenzaMarcatori(documento), testa + corpo + coda);
    }

    // Every byte comes back as it was, and the written file replaces a longer one whole.
    void byteUnoAUno()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Elaborato.rtf"));
        // Each byte value appears once, including zero, the line ends and those above 127, which a
        // text conversion could alter.
        QByteArray tutti;
        for (int b = 0; b < 256; ++b)
            tutti += char(b);
        {
            // The inner block closes this file before LeggiFile opens it, so all 512 bytes are on
            // disk by then.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tutti + tutti);
        }
        const QString testo = de::LeggiFile(file);
        // One character for each byte: twice 256 bytes give 512 characters.
        QCOMPARE(testo.size(), 512);
        // Half the text is written over the longer file. If the old content were not cut off, 256
        // stale bytes would follow and the last comparison would fail.
        de::ScriviFile(file, testo.left(256));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tutti);
    }

    // A file that cannot be read or written is told with its cause in Italian.
    void fileNonAccessibile_data()
    {
        // In the expected text "@" stands for the full path, which is known only when the test has
        // made its temporary folder.
        QTest::addColumn<bool>("scrivi");
        QTest::addColumn<QString>("relativo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("lettura di un file mancante") << false << "manca.rtf"
                                                     << "Impossibile leggere il file @: file o cartella inesistente";
        QTest::newRow("lettura di una cartella")
            << false << "cartella"
            << "Impossibile leggere il file @: il percorso indica una cartella, non un file";
        // ScriviFile is expected to fail here, not to create the missing folder.
        QTest::newRow("scrittura in una cartella mancante")
            << true << "manca/x.rtf"
            << "Impossibile scrivere il file @: file o cartella inesistente";
        QTest::newRow("scrittura su una cartella")
            << true << "cartella"
            << "Impossibile scrivere il file @: il percorso indica una cartella, non un file";
    }
    void fileNonAccessibile()
    {
        QFETCH(bool, scrivi);
        QFETCH(QString, relativo);
        QFETCH(QString, atteso);
        QTemporaryDir dir;
        // This folder serves the rows that read or write a directory as if it were a file; "manca"
        // is never created.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cartella")));
        const QString file = dir.filePath(relativo);
        try {
            if (scrivi)
                de::ScriviFile(file, QStringLiteral("x"));
            else
                (void)de::LeggiFile(file);
            QFAIL("il file doveva essere rifiutato");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), atteso.replace(QStringLiteral("@"), file));
        }
    }

    void nomeSicuro_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("come scritto") << "Lettera ai clienti"
                                      << "Lettera ai clienti";
        // Spaces at both ends are kept as they are.
        QTest::newRow("senza spazi ai lati tolti") << " Lettera "
                                                   << " Lettera ";
        // Forbidden characters are removed with nothing put in their place: "1/2" becomes "12" and
        // "<a>|b\c*d?" becomes "abcd", while the spaces between words stay.
        QTest::newRow("caratteri vietati") << "Rif: 1/2 \"prova\" <a>|b\\c*d?"
                                           << "Rif 12 prova abcd";
        // Line ends, tabs and the delete character go in the same way, so the words on either side
        // join up.
        QTest::newRow("caratteri di controllo") << QStringLiteral("Riga\r\nDue\tTab\x7f") << "RigaDueTab";
        // Unlike NomeFile for the standard documents, this function keeps accents, capitals and
        // spaces.
        QTest::newRow("accenti restano") << "Comunicazione Città"
                                         << "Comunicazione Città";
        // When every character is removed, a fixed name takes the place of an empty one.
        QTest::newRow("nulla resta") << "/:*"
                                     << "Documento";
        // Dots are not forbidden in themselves, but ".." would mean the parent folder, so it gets
        // the fixed name too.
        QTest::newRow("solo punti") << ".."
                                    << "Documento";
    }
    void nomeSicuro()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, nome);
        QCOMPARE(de::NomeSicuro(titolo), nome);
    }

    // The customers merged before the text outgrew the memory, less the one being merged.
    void messaggioTroppiClienti()
    {
        // The argument counts the customer being merged when the text grew too large, so 120 gives
        // a limit of 119.
        QCOMPARE(de::MessaggioTroppiClienti(120),
                 QStringLiteral("Errore nell'apertura del file!\r\nNumero massimo clienti selezionabile: 119"));
    }
};

PROVA_GUILESS_MAIN(TestDocumentoElaborato)
} // namespace tst_documentoelaborato

#include "tst_documentoelaborato.moc"
