// The catalogue window of the standard documents offscreen, on a real
// catalogue in a temporary documents folder: a new document (number
// proposed, skeleton written, opened when asked), the title's refusals, the
// number of another document (Yes opens that one, both answers refuse),
// renaming, deleting and "Apri documento" on a missing file.
#include "support/AziendaPosta.h"
#include "support/FinestraDiProva.h"

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "mail/frmDocumentiStandard.h"
#include "mail/mEditor.h"
#include "shell/RegistroFinestre.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace tst_frmdocumentistandard {

namespace tg = tqGestioneTabelle;

// The tests check three things against each other: the catalogue rows, the files in the folder and
// the links handed to the desktop. The documents path and the link service are shared by the whole
// program, so init() saves both and cleanup() puts them back.
class TestFrmDocumentiStandard : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaPosta> m_a;
    std::unique_ptr<FinestraDiProva<frmDocumentiStandard>> m_f;
    // Ends with a slash, so file names are appended to it directly.
    QString m_doc;
    // The documents path that was set before the test, as returned by the call that replaced it.
    QString m_slotPrima;
    QList<QUrl> m_aperti;
    std::function<bool(const QUrl &)> m_apriPrima;

    // Queries the catalogue by its path and not through the window, so it counts what was saved
    // and not what the card shows.
    int righe() const
    {
        return tg::Connessione::Apri(m_doc + QStringLiteral("Catalogo.db"))
            ->Valore(QStringLiteral("SELECT COUNT(*) FROM CatalogoDocumenti"))
            .toInt();
    }
    // Only documents, sorted by name; the catalogue lies in the same folder but is left out by the
    // extension.
    QStringList files() const { return QDir(m_doc).entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name); }
    // Saves a new document under the number the window proposes. The box is set either way, so the
    // outcome does not depend on its initial state.
    void nuovo(const QString &titolo, bool apri = false)
    {
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtTitolo"))->setPlainText(titolo);
        m_f->controllo<QCheckBox>(QStringLiteral("chkApri"))->setChecked(apri);
        m_f->ok();
    }

private slots:
    void init()
    {
        m_a = std::make_unique<AziendaPosta>();
        m_a->copiaPagine({QStringLiteral("mnuDocumentiStandard.HTM")});
        m_doc = m_a->cartelle.radice() + QStringLiteral("DOC/");
        QDir().mkpath(m_doc);
        // Has to come before the catalogue is created: the next call gets only a name, and the
        // path set here is what places it in the temporary folder.
        m_slotPrima = tg::Percorso(tg::PercorsoDocumenti, m_doc);
        QVERIFY(mStruttureMDB::StrutturaCatalogoDocumenti(QStringLiteral("Catalogo")));
        m_aperti.clear();
        m_apriPrima = MainModulo::Servizi().ApriCollegamento;
        // Records the link and reports success without starting a program. The end of the editing
        // is queued with a zero timer, so it runs from the event loop after this call has
        // returned, as it would with a real program.
        MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
            m_aperti << u;
            // The desktop's program opened it: the user ends the editing at once.
            QTimer::singleShot(0, &mEditor::FineModifica);
            return true;
        };
        m_f = std::make_unique<FinestraDiProva<frmDocumentiStandard>>(&m_a->messaggi);
        m_f->apri();
        QCOMPARE(m_f->messaggiAvvio(), QStringList());
    }
    void cleanup()
    {
        // The window is destroyed while the replaced service, the folder and the messages are
        // still in place. The service captures this object, so the previous one must come back
        // before the object goes.
        m_f.reset();
        MainModulo::Servizi().ApriCollegamento = m_apriPrima;
        tg::Percorso(tg::PercorsoDocumenti, m_slotPrima.isEmpty() ? QStringLiteral("/") : m_slotPrima);
        RegistroFinestre::Azzera();
        m_a.reset();
    }

    void nuovoDocumento()
    {
        QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Gestione Documenti Standard"));
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        // An empty catalogue proposes 1.
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtNumero"))->text(), QStringLiteral("1"));
        // On a new card there is no file yet, so the box to open it after saving is offered and
        // the link is hidden; on a saved document the link is shown.
        QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkApri"))->isVisible());
        QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("lblApri"))->isVisible());
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtTitolo"))
            ->setPlainText(QStringLiteral("Lettera di sollecito 2"));
        m_f->controllo<QCheckBox>(QStringLiteral("chkApri"))->setChecked(true);
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        // The file name comes from the title: spaces are dropped and letters made capital, so
        // "Lettera di sollecito 2" gives LETTERADISOLLECITO2.rtf.
        QCOMPARE(files(), QStringList{QStringLiteral("LETTERADISOLLECITO2.rtf")});
        QFile f(m_doc + QStringLiteral("LETTERADISOLLECITO2.rtf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the new file holds the skeleton and nothing else.
        QCOMPARE(f.readAll(), DocumentiStandard::Scheletro());
        QCOMPARE(righe(), 1);
        QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(m_doc + QStringLiteral("LETTERADISOLLECITO2.rtf"))});

        // The next number is the highest plus 1.
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtNumero"))->text(), QStringLiteral("2"));
    }

    void titoliRifiutati_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("messaggio");
        // Titles are compared by the file name they give. "LETTERA-1" loses its hyphen and becomes
        // LETTERA1, the file of "Lettera 1", although the two titles differ; "elaborato!" likewise
        // loses its mark and meets a reserved name.
        QTest::newRow("stesso file di un altro") << "LETTERA-1" << DocumentiStandard::MessaggioFileEsistente;
        QTest::newRow("file di lavoro") << "Temporaneo" << DocumentiStandard::MessaggioNomeRiservato;
        QTest::newRow("file di lavoro, punteggiatura") << "elaborato!" << DocumentiStandard::MessaggioNomeRiservato;
        QTest::newRow("troppo corto") << "é" << DocumentiStandard::MessaggioLunghezzaMinima;
    }
    void titoliRifiutati()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, messaggio);
        // This document supplies the file that the first row collides with. The messages are
        // cleared after it, so the list below holds the refusal alone.
        nuovo(QStringLiteral("Lettera 1"));
        m_a->messaggi.azzera();
        nuovo(titolo);
        QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertenza"));
        // A refused title leaves no trace: neither a second row nor a second file.
        QCOMPARE(righe(), 1);
        QCOMPARE(files(), QStringList{QStringLiteral("LETTERA1.rtf")});
    }

    void numeroDiUnAltro_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Si: si apre l'altro") << int(tqSistema::vbYes);
        QTest::newRow("No: la scheda resta") << int(tqSistema::vbNo);
    }
    void numeroDiUnAltro()
    {
        QFETCH(int, risposta);
        nuovo(QStringLiteral("Lettera 1"));
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        // Overwrites the proposed 2 with the number that "Lettera 1" already has.
        m_f->controllo<QLineEdit>(QStringLiteral("txtNumero"))->setText(QStringLiteral("1"));
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtTitolo"))->setPlainText(QStringLiteral("Lettera 2"));
        // The answer is queued beforehand because the question is asked, and must be answered,
        // inside ok().
        m_a->messaggi.rispondi({quint8(risposta)});
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Numero d'ordine esistente. Vuoi modificarlo?")});
        // Neither answer saves the new document, so the catalogue still has one row.
        QCOMPARE(righe(), 1);
        // With Yes the card now shows the existing document and the typed title is lost; with No
        // the typed title stays, ready for another number.
        QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtTitolo"))->toPlainText(),
                 risposta == tqSistema::vbYes ? QStringLiteral("Lettera 1") : QStringLiteral("Lettera 2"));
    }

    void rinominaEdElimina()
    {
        nuovo(QStringLiteral("Lettera 1"));
        // Leaves the card of the new document, so that the next step opens it again as a saved
        // one.
        m_f->annulla();
        m_f->apriRecord(1);
        QVERIFY(m_f->controllo<QLabel>(QStringLiteral("lblApri"))->isVisible());
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtTitolo"))->setPlainText(QStringLiteral("Sollecito"));
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        // A new title moves the file: LETTERA1.rtf is gone and no copy stays behind.
        QCOMPARE(files(), QStringList{QStringLiteral("SOLLECITO.rtf")});

        // Queued before the command for the same reason as in numeroDiUnAltro().
        m_a->messaggi.rispondi({tqSistema::vbYes});
        m_f->comando(QStringLiteral("#CMD:Elimina"));
        // The question names the number and the title as last saved, so it also proves that the
        // renaming reached the catalogue.
        QCOMPARE(m_a->messaggi.testi(),
                 QStringList{QStringLiteral("Confermi l'eliminazione del documento standard\r\n1 - Sollecito?")});
        QCOMPARE(m_a->messaggi.ultima().stile, 292);
        QCOMPARE(righe(), 0);
        // Deleting takes the file away together with its row.
        QCOMPARE(files(), QStringList());
    }

    // "Apri documento" saves the card, then opens the title's file; a
    // document whose file went missing cannot be saved (told) nor opened.
    void apriDocumento_data()
    {
        QTest::addColumn<bool>("fileMancante");
        QTest::newRow("file presente") << false;
        QTest::newRow("file mancante") << true;
    }
    void apriDocumento()
    {
        QFETCH(bool, fileMancante);
        nuovo(QStringLiteral("Lettera 1"));
        m_f->annulla();
        m_f->apriRecord(1);
        // The file disappears while the card is open and the catalogue still lists it.
        if (fileMancante)
            QFile::remove(m_doc + QStringLiteral("LETTERA1.rtf"));
        // A change on the card makes the saving visible: whether this note reaches the catalogue
        // tells if the click saved.
        m_f->controllo<QPlainTextEdit>(QStringLiteral("txtNote"))->setPlainText(QStringLiteral("Nota nuova"));
        QTest::mouseClick(m_f->controllo<QLabel>(QStringLiteral("lblApri")), Qt::LeftButton);
        if (fileMancante) {
            const QStringList testi = m_a->messaggi.testi();
            // Saving and opening each give their own message, in that order, so a failed saving
            // does not stop the attempt to open. The first is compared by its beginning only, as
            // more text may follow.
            QCOMPARE(testi.size(), 2);
            QVERIFY2(testi[0].startsWith(DocumentiStandard::MessaggioFileNonRinominato), qPrintable(testi[0]));
            QCOMPARE(testi[1], QStringLiteral("Il file specificato non esiste!"));
            QCOMPARE(m_a->messaggi.ultima().stile, 16);
            QVERIFY(m_aperti.isEmpty());
        } else {
            QCOMPARE(m_a->messaggi.testi(), QStringList());
            QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(m_doc + QStringLiteral("LETTERA1.rtf"))});
        }
        const QString note = tg::Connessione::Apri(m_doc + QStringLiteral("Catalogo.db"))
                                 ->Valore(QStringLiteral("SELECT Note FROM CatalogoDocumenti"))
                                 .toString();
        // With the file missing the whole saving is refused, so even the note, which has nothing
        // to do with the file, stays empty. A null QString compares equal to an empty one.
        QCOMPARE(note, fileMancante ? QString() : QStringLiteral("Nota nuova"));
    }
};

PROVA_MAIN(TestFrmDocumentiStandard)
} // namespace tst_frmdocumentistandard

#include "tst_frmdocumentistandard.moc"
