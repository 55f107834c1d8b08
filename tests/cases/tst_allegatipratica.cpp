// The documents card of the cases window offscreen: a stored case's
// documents stored at once (file copied, original kept or deleted, opened),
// a new case's documents waiting for its save, the name checks, the delete
// with the emptied folder, a store the database refuses.
#include "support/AziendaPratiche.h"
#include "support/FinestraDiProva.h"

#include "cases/frmInterventiAssistenza.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QtTest>

namespace tst_allegatipratica {

// Drives the cases window through its own controls and checks what a document leaves behind in
// three places: the CatalogoAllegati table, the customer's folder and the grid. init() builds the
// data folder and the window and replaces the clock, the file dialog and the link opener with
// functions of the test. A chosen path travels through m_scelto: aggiungi() sets it, the window
// asks the replaced dialog for it, and ok() stores the document or leaves it waiting. Opened links
// collect in m_aperti. A test has to open the window and a case and go to page 2 before it calls
// aggiungi().
class TestAllegatiPratica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void praticaSalvata_data();
    void praticaSalvata();
    void sceltaFile_data();
    void sceltaFile();
    void nomeGiaPresente_data();
    void nomeGiaPresente();
    void praticaNuova();
    void modificaNota();
    void memorizzazioneRifiutata();

private:
    // Goes through m_f, so it can be called between init() and cleanup(); the name is widened from
    // Latin-1 so that tests can pass plain literals.
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    tqExplorerBar *frame() const { return m_f->frame(); }
    GrigliaRighe *griglia() const { return controllo<GrigliaRighe>("grdInput2"); }
    // A file to choose, written in the "scelti" folder.
    QString origine(const QString &nome) const
    {
        const QString cartella = m_a->cartelle.radice() + QStringLiteral("scelti/");
        // mkpath also succeeds when the folder exists already, which lets one test call origine()
        // several times, as praticaNuova() does.
        QDir().mkpath(cartella);
        QFile f(cartella + nome);
        // QVERIFY returns without a value and so cannot be used in a function returning a QString;
        // qFatal stops the run instead.
        if (!f.open(QIODevice::WriteOnly) || f.write("documento") < 0)
            qFatal("file di prova non scritto");
        // f goes out of scope here, which flushes and closes the file before the caller hands its
        // path to the window.
        return cartella + nome;
    }
    // Takes the folder name as it stands on disk, so the caller pads it: "00007" for customer 7.
    // The result ends with a slash and a file name can be appended directly.
    QString cartellaCliente(const QString &codice) const
    {
        return m_a->cartelle.azienda(AziendaDiProva::Azienda::Codice) + QStringLiteral("Allegati/") + codice +
               QLatin1Char('/');
    }
    // Opens the documents card of the case and adds a document choosing that file.
    void aggiungi(const QString &percorso)
    {
        // Has to be set before the click, because the replaced dialog returns whatever m_scelto
        // holds when the window asks for a file.
        m_scelto = percorso;
        frame()->cmdGrid_Click(0);
        // 2 is the inner card open on a new document, 0 the card closed. A failure here returns
        // from this helper alone; the calling test goes on.
        QCOMPARE(frame()->StatoSchedaInterna(), 2);
    }
    // Reads the whole table, whatever the customer or case, so a stray row shows up in any
    // comparison with the expected list.
    QStringList catalogo() const
    {
        QStringList righe;
        // Ordered by ID, which gives the order of storing. The fields are joined in the order of
        // this SELECT: a document without a note reads "7|foto|.jpg||12|05/03/2024 14:30:00", with
        // nothing between two bars.
        tqGestioneTabelle::Recordset rs(m_a->connessione(),
                                        QStringLiteral("SELECT codRubrica, NomeFile, EstensioneFile, Note, IDPratica, "
                                                       "DataSistema FROM CatalogoAllegati ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int c = 0; c < rs.FieldCount(); ++c)
                r << rs[c].Testo();
            righe << r.join(QLatin1Char('|'));
        }
        return righe;
    }

    // Declared before m_f: members are destroyed in reverse order, so the window goes before the
    // data it works on even if cleanup() did not run.
    std::unique_ptr<AziendaPratiche> m_a;
    std::unique_ptr<FinestraDiProva<frmInterventiAssistenza>> m_f;
    // Empty stands for a cancelled dialog.
    QString m_scelto;
    // Grows through a whole test, so the checks count all the openings since init().
    QList<QUrl> m_aperti;
};

void TestAllegatiPratica::init()
{
    // The clock stands still, so that DataSistema can be compared as the fixed text "05/03/2024
    // 14:30:00".
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); });
    m_a = std::make_unique<AziendaPratiche>();
    m_a->copiaPagine();
    m_a->clienteConTelefono(7, QStringLiteral("Rossi Srl"), QStringLiteral("0612345678"));
    // A code of six digits, one more than the five to which the folder names of short codes are
    // padded.
    m_a->clienteConTelefono(123456, QStringLiteral("Bianchi Spa"), QStringLiteral("0298765432"));
    // The window gets the address of a member of m_a, so m_a must be created first and outlive it.
    m_f = std::make_unique<FinestraDiProva<frmInterventiAssistenza>>(&m_a->messaggi);
    m_scelto.clear();
    m_aperti.clear();
    // The lambda reads m_scelto at the moment of the call, not now, so each aggiungi() can choose
    // another file.
    FileAllegati::ImpostaSceltaFile([this](QWidget *, const QString &) { return m_scelto; });
    // Records the link and reports success, so no viewer starts on the machine running the tests.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti << u;
        return true;
    };
}

void TestAllegatiPratica::cleanup()
{
    // The window first, since it was given a pointer into m_a.
    m_f.reset();
    m_a.reset();
    // The dialog and link functions capture this and are set outside the object, so they are taken
    // back before the next class of tests could reach them.
    FileAllegati::ImpostaSceltaFile({});
    MainModulo::RipristinaServizi();
    Orologio::Imposta({});
}

void TestAllegatiPratica::praticaSalvata_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("cartella");
    // The cells below are cast to quint8 because QFETCH wants exactly the type declared for the
    // column.
    QTest::addColumn<quint8>("eliminaOriginale");
    // Code 7 is padded to five digits, "00007"; 123456 is longer already and stays whole.
    QTest::newRow("codice corto, originale tenuto") << qint64(7) << "00007" << quint8(tqSistema::vbNo);
    QTest::newRow("codice lungo, originale eliminato") << qint64(123456) << "123456" << quint8(tqSistema::vbYes);
}

void TestAllegatiPratica::praticaSalvata()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, cartella);
    QFETCH(quint8, eliminaOriginale);
    const qint32 idp = m_a->pratica(cliente, QStringLiteral("Rete"));
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(2);
    // With no document in the grid there is nothing the link could open.
    QVERIFY(!controllo<QLabel>("etcLabel69")->isVisible());

    // A name with two dots: the extension starts at the last one, giving "verbale.marzo" and
    // ".pdf".
    const QString sorgente = origine(QStringLiteral("verbale.marzo.pdf"));
    aggiungi(sorgente);
    QCOMPARE(controllo<QLineEdit>("txtNomeFile")->text(), QStringLiteral("verbale.marzo"));
    QCOMPARE(controllo<QLabel>("etcLabel68")->text(), QStringLiteral("File importato: ") + sorgente);
    QVERIFY(controllo<QCheckBox>("chkApri")->isVisible());
    controllo<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Verbale di marzo"));
    controllo<QCheckBox>("chkApri")->setChecked(true);
    // The answer is queued before ok(), because the question is asked while ok() runs.
    m_a->messaggi.rispondi({eliminaOriginale});
    m_f->ok();

    // Stored at once, before the question; the copy opened afterwards.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
    // Button 2 of a Yes/No box is No, so pressing Enter by mistake keeps the original.
    QCOMPARE(m_a->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(frame()->StatoSchedaInterna(), 0);
    // The chained arg() calls fill the lowest number left: the customer goes into %1, then the
    // case into %2.
    QCOMPARE(
        catalogo(),
        QStringList{
            QStringLiteral("%1|verbale.marzo|.pdf|Verbale di marzo|%2|05/03/2024 14:30:00").arg(cliente).arg(idp)});
    const QString copia = cartellaCliente(cartella) + QStringLiteral("verbale.marzo.pdf");
    QVERIFY(QFile::exists(copia));
    // True on both sides for the answer No, false on both for Yes.
    QCOMPARE(QFile::exists(sorgente), eliminaOriginale != tqSistema::vbYes);
    // Exactly one opening, the copy in the customer's folder and not the chosen file, which may be
    // deleted by now.
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(copia)});
    QCOMPARE(griglia()->Righe(), 1);
    // An ID other than 0 marks a document that has its row in the table; the case itself was not
    // saved again.
    QVERIFY(m_f->finestra()->AllegatiScheda().at(0).id != 0);
    QVERIFY(controllo<QLabel>("etcLabel69")->isVisible());

    // "Apri documento" under the grid opens the stored copy.
    QTest::mouseClick(controllo<QLabel>("etcLabel69"), Qt::LeftButton);
    // One opening from the check box at storing, one from this click.
    QCOMPARE(m_aperti.size(), 2);
    QCOMPARE(m_aperti.last(), QUrl::fromLocalFile(copia));

    // The inner card's own link opens it as well; the file's name stays.
    frame()->ModificaSchedaInterna();
    QVERIFY(controllo<QLabel>("etcLabel55")->isVisible());
    // The name is locked once the file is stored under it, so the row and the file on disk keep
    // matching.
    QVERIFY(!controllo<QLineEdit>("txtNomeFile")->isEnabled());
    QTest::mouseClick(controllo<QLabel>("etcLabel55"), Qt::LeftButton);
    QCOMPARE(m_aperti.size(), 3);
    QCOMPARE(m_aperti.last(), QUrl::fromLocalFile(copia));
    m_f->annulla();
    QCOMPARE(frame()->StatoSchedaInterna(), 0);

    // The delete takes the row, the file and the emptied folder.
    m_a->messaggi.azzera();
    // The question about the original was forgotten just above, so testi() below holds the delete
    // question alone.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    // Command 0 of the grid adds, command 2 deletes the current row.
    frame()->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione dell'allegato \r\nverbale.marzo?")});
    QCOMPARE(m_a->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(catalogo(), QStringList());
    QVERIFY(!QFile::exists(copia));
    // The folder goes because this was its last file.
    QVERIFY(!QDir(cartellaCliente(cartella)).exists());
    QCOMPARE(griglia()->Righe(), 0);
    QVERIFY(!controllo<QLabel>("etcLabel69")->isVisible());
}

void TestAllegatiPratica::sceltaFile_data()
{
    QTest::addColumn<QString>("file"); // "": the dialog cancelled; "/": a name typed afterwards
    QTest::addColumn<QString>("nome"); // typed over the proposed name ("" keeps it)
    QTest::addColumn<QString>("messaggio");

    // No file is written for this row: the test passes an empty path on, as a cancelled dialog
    // would.
    QTest::newRow("annullata") << ""
                               << ""
                               << "Nessun file selezionato!";
    // A file without a dot has no extension to store and is treated like no choice at all.
    QTest::newRow("senza punto") << "senzapunto"
                                 << ""
                                 << "Nessun file selezionato!";
    // The single space is not empty, so the test does type it; trimmed, it clears the proposed
    // name "foto".
    QTest::newRow("nome vuoto") << "foto.jpg"
                                << " "
                                << "Il campo Nome del file è obbligatorio!";
    // An empty message here means that the text is checked by its beginning only.
    QTest::newRow("separatore") << "foto.jpg"
                                << "../foto"
                                << "";
    QTest::newRow("carattere vietato") << "foto.jpg"
                                       << "fo?to"
                                       << "";
    // ".abcdefgh" has 9 characters with its dot, against the 6 allowed.
    QTest::newRow("estensione lunga") << "dati.abcdefgh"
                                      << ""
                                      << "Estensione del file \".abcdefgh\" troppo lunga: al massimo 6 caratteri, "
                                         "punto compreso. Rinominare il file e sceglierlo di nuovo.";
}

void TestAllegatiPratica::sceltaFile()
{
    QFETCH(QString, file);
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(2);
    aggiungi(file.isEmpty() ? QString() : origine(file));
    // Holds for the rows "annullata" and "senza punto": the card shows neither a path nor a
    // proposed name.
    if (file.isEmpty() || !file.contains(QLatin1Char('.'))) {
        QCOMPARE(controllo<QLabel>("etcLabel68")->text(), QString());
        QCOMPARE(controllo<QLineEdit>("txtNomeFile")->text(), QString());
    }
    if (!nome.isEmpty())
        controllo<QLineEdit>("txtNomeFile")->setText(nome.trimmed());
    m_f->ok();
    // Told, and the card stays open; nothing stored, nothing copied.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The rest of the text is not fixed by the test; QVERIFY2 prints it whole when the beginning
    // differs.
    if (messaggio.isEmpty())
        QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Nome del file non valido")),
                 qPrintable(m_a->messaggi.ultima().testo));
    else
        QCOMPARE(m_a->messaggi.ultima().testo, messaggio);
    QCOMPARE(frame()->StatoSchedaInterna(), 2);
    QCOMPARE(catalogo(), QStringList());
    // The folder may have been created on the way. What must not be in it is a file.
    QVERIFY(!QDir(cartellaCliente(QStringLiteral("00007"))).exists() ||
            QDir(cartellaCliente(QStringLiteral("00007"))).isEmpty());
}

void TestAllegatiPratica::nomeGiaPresente_data()
{
    QTest::addColumn<QString>("presente"); // in the customer's folder
    QTest::addColumn<bool>("rifiutato");
    // Differs from verbale.marzo.pdf in case alone and is refused even where the file system would
    // keep both.
    QTest::newRow("stesso nome, altre maiuscole") << "VERBALE.Marzo.PDF" << true;
    // The extension counts in the comparison, so both files can stand side by side.
    QTest::newRow("stesso nome, altra estensione") << "verbale.marzo.txt" << false;
}

void TestAllegatiPratica::nomeGiaPresente()
{
    QFETCH(QString, presente);
    QFETCH(bool, rifiutato);
    const QString cartella = cartellaCliente(QStringLiteral("00007"));
    QDir().mkpath(cartella);
    QFile f(cartella + presente);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // An empty file is enough: the check concerns its name, not its content.
    f.close();
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(2);
    aggiungi(origine(QStringLiteral("verbale.marzo.pdf")));
    // Queued for both rows; in the refused one the question is never asked, as testi() proves.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    if (rifiutato) {
        QCOMPARE(m_a->messaggi.testi(),
                 QStringList{QStringLiteral("File già esistente. Specificare un altro nome file.")});
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertenza"));
        // The card stays open, so another name can be typed without choosing the file again.
        QCOMPARE(frame()->StatoSchedaInterna(), 2);
        QCOMPARE(catalogo(), QStringList());
    } else {
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
        QCOMPARE(catalogo().size(), 1);
    }
}

void TestAllegatiPratica::praticaNuova()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // Typed as a user would, without padding; the case has no ID yet.
    controllo<QLineEdit>("txtCliente")->setText(QStringLiteral("7"));
    controllo<QPlainTextEdit>("txtOggetto")->setPlainText(QStringLiteral("Nuova rete"));
    frame()->SchedaInput(2);
    QCOMPARE(frame()->SchedaInput(), quint8(2));
    const QString primo = origine(QStringLiteral("verbale.pdf"));
    aggiungi(primo);
    // There will be no stored copy to open when this card is confirmed, so the choice is not
    // offered.
    QVERIFY(!controllo<QCheckBox>("chkApri")->isVisible());
    m_f->ok();
    QCOMPARE(frame()->StatoSchedaInterna(), 0);
    // A second document of the same name waits in the grid: refused as well.
    aggiungi(origine(QStringLiteral("VERBALE.pdf")));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("File già esistente. Specificare un altro nome file.")});
    // Leaves the refused card, which is still open, before another document can be added.
    m_f->annulla();
    m_a->messaggi.azzera();
    aggiungi(origine(QStringLiteral("foto.jpg")));
    m_f->ok();
    // Nothing is stored or copied while the case is new; no question, no link.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // verbale.pdf and foto.jpg; the refused VERBALE.pdf never reached the grid.
    QCOMPARE(griglia()->Righe(), 2);
    // The row remembers where the file was chosen, since the copy is made from there when the case
    // is saved.
    QCOMPARE(m_f->finestra()->AllegatiScheda().at(0).origine, primo);
    QCOMPARE(catalogo(), QStringList());
    QVERIFY(!QDir(cartellaCliente(QStringLiteral("00007"))).exists());
    QVERIFY(!controllo<QLabel>("etcLabel69")->isVisible());
    // A waiting document has no stored file to open.
    frame()->ModificaSchedaInterna();
    QVERIFY(!controllo<QLabel>("etcLabel55")->isVisible());
    m_f->annulla();

    // The case save stores them under the new case.
    frame()->SchedaInput(0);
    // ok() confirms the inner card while that is open. Here it is closed and page 0 is shown, so
    // it saves the case.
    m_f->ok();
    // init() writes no case, so the highest ID is the one just saved.
    const qint32 idp = m_a->valore(QStringLiteral("SELECT max(ID) FROM Pratiche")).toInt();
    // Grid order is kept, and both rows carry the ID the case received in this same save.
    QCOMPARE(catalogo(), (QStringList{QStringLiteral("7|verbale|.pdf||%1|05/03/2024 14:30:00").arg(idp),
                                      QStringLiteral("7|foto|.jpg||%1|05/03/2024 14:30:00").arg(idp)}));
    QVERIFY(QFile::exists(cartellaCliente(QStringLiteral("00007")) + QStringLiteral("verbale.pdf")));
    QVERIFY(QFile::exists(cartellaCliente(QStringLiteral("00007")) + QStringLiteral("foto.jpg")));
    // The original is kept without a question when the copy waits for the case.
    QVERIFY(QFile::exists(primo));
}

void TestAllegatiPratica::modificaNota()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    // Only the row is written, no file, so the test shows that changing a note does not touch the
    // folder.
    m_a->InserisciRiga(QStringLiteral("CatalogoAllegati"), {{"codRubrica", 7},
                                                            {"NomeFile", QStringLiteral("contratto")},
                                                            {"EstensioneFile", QStringLiteral(".pdf")},
                                                            {"Note", QStringLiteral("Vecchia")},
                                                            {"IDPratica", idp}});
    // Another case's or the customer's own documents are not listed here.
    m_a->InserisciRiga(QStringLiteral("CatalogoAllegati"),
                       {{"codRubrica", 7}, {"NomeFile", QStringLiteral("altro")}, {"IDPratica", 0}});
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(2);
    // Columns 0 and 1 are the name without extension and the note; "altro", with IDPratica 0, is
    // filtered out.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput2"), {0, 1}), QStringList{QStringLiteral("contratto|Vecchia")});
    frame()->ModificaSchedaInterna();
    QVERIFY(!controllo<QLineEdit>("txtNomeFile")->isEnabled());
    QCOMPARE(controllo<QLabel>("etcLabel68")->text(), QStringLiteral("Nome file completo: contratto.pdf"));
    // Its file is not in the folder: the note changes all the same.
    controllo<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Nuova"));
    m_f->ok();
    // No question about an original: nothing was chosen or copied.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(frame()->StatoSchedaInterna(), 0);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Note FROM CatalogoAllegati WHERE NomeFile = 'contratto'")).toString(),
             QStringLiteral("Nuova"));
    // The grid shows the new note without the case being opened again.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput2"), {0, 1}), QStringList{QStringLiteral("contratto|Nuova")});
}

void TestAllegatiPratica::memorizzazioneRifiutata()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"));
    // The trigger makes SQLite refuse each insert with this text, which stands for a failure after
    // all the card's own checks have passed.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON CatalogoAllegati "
                                              "BEGIN SELECT RAISE(ABORT, 'catalogo bloccato'); END"));
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(2);
    const QString sorgente = origine(QStringLiteral("verbale.pdf"));
    aggiungi(sorgente);
    m_f->ok();
    // Told why; the card stays open, no row in the grid, no copy, the original kept.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The database's own words must be part of the message; what surrounds them is left open.
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("catalogo bloccato")));
    QCOMPARE(frame()->StatoSchedaInterna(), 2);
    QCOMPARE(griglia()->Righe(), 0);
    // A copy without its row would block the name for a later attempt, so none may remain.
    QVERIFY(!QFile::exists(cartellaCliente(QStringLiteral("00007")) + QStringLiteral("verbale.pdf")));
    QVERIFY(QFile::exists(sorgente));
}

PROVA_MAIN(TestAllegatiPratica)
} // namespace tst_allegatipratica

#include "tst_allegatipratica.moc"
