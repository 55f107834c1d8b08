// The attachments catalogue offscreen: a new document with its customer and
// case, an empty case, a loaded document whose note and case change (its
// file kept, even when missing), the file opened by "Stampa", the delete with
// the emptied folder, the checks of the card.
#include "support/AziendaPratiche.h"
#include "support/FinestraDiProva.h"

#include "cases/ArchivioCatalogoAllegati.h"
#include "cases/frmGestioneAllegati.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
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

namespace tst_frmgestioneallegati {

// Each test gets its own company and window from init(), and most begin with nuovo(), which leaves
// a new card open in state 2 with customer 7 and a chosen file. The outcome is then read on three
// sides: the scripted messages, the rows of CatalogoAllegati and the folder of customer 7. The
// file dialog and the opening of links are replaced by hooks that work on m_scelto and m_aperti,
// so a test steers the window by changing those fields.
class TestFrmGestioneAllegati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoDocumento_data();
    void nuovoDocumento();
    void controlliScheda_data();
    void controlliScheda();
    void nomeStessaRegola_data();
    void nomeStessaRegola();
    void documentoCaricato();
    void elimina();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    tqExplorerBar *frame() const { return m_f->frame(); }
    // Writes a small real file under scelti/ and returns its path. A failure ends the run with
    // qFatal because QVERIFY contains a bare return, which does not compile in a function that
    // returns a value.
    QString origine(const QString &nome) const
    {
        const QString cartella = m_a->cartelle.radice() + QStringLiteral("scelti/");
        QDir().mkpath(cartella);
        QFile f(cartella + nome);
        if (!f.open(QIODevice::WriteOnly) || f.write("documento") < 0)
            qFatal("file di prova non scritto");
        return cartella + nome;
    }
    // The customer's code padded to five digits names the folder, 7 giving "00007". The path ends
    // with a slash, so file names are appended directly.
    QString cartella7() const
    {
        return m_a->cartelle.azienda(AziendaDiProva::Azienda::Codice) + QStringLiteral("Allegati/00007/");
    }
    // A new document of customer 7 choosing that file, with that case typed.
    void nuovo(const QString &file, const QString &pratica)
    {
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        // A failed check in here leaves this helper but not the test that called it, which goes on
        // with the card as it is.
        QCOMPARE(frame()->Visualizza(), 2);
        controllo<QLineEdit>("txtCliente")->setText(QStringLiteral("7"));
        bool cancel = false;
        // Setting the text from code does not count as leaving the field, so its check is called
        // by hand. Index 0 is used for the customer, 1 for the case and 2 for the file name.
        frame()->DatiValidate(cancel, 0);
        QVERIFY(!cancel);
        controllo<QLineEdit>("txtPratica")->setText(pratica);
        // Must be set before the click: the hook installed by init() reads m_scelto while the
        // button's handler runs.
        m_scelto = origine(file);
        controllo<QPushButton>("cmdSfoglia")->click();
    }
    // Joins five columns in SQL so that one comparison covers the whole row, as in
    // "7|contratto|.pdf|Nuova|" followed by the case id. The row is found by the name without its
    // extension. A NULL in one of the columns makes the whole joined text NULL, so the comparison
    // fails.
    QString riga(const QString &nome) const
    {
        return m_a
            ->valore(QStringLiteral("SELECT codRubrica || '|' || NomeFile || '|' || EstensioneFile || '|' || Note || "
                                    "'|' || IDPratica FROM CatalogoAllegati WHERE NomeFile = ?"),
                     {nome})
            .toString();
    }

    // Declared before m_f, which receives a pointer to this object's messages: members are
    // destroyed in reverse order, so the window goes first here too.
    std::unique_ptr<AziendaPratiche> m_a;
    std::unique_ptr<FinestraDiProva<frmGestioneAllegati>> m_f;
    // What the replaced file dialog answers. Empty stands for a dialog that was cancelled.
    QString m_scelto;
    // The addresses the window asked to open, in order, collected in place of starting an outside
    // program.
    QList<QUrl> m_aperti;
    // Ids of the two cases init() creates for customer 7. A test moves a document from one to the
    // other.
    qint32 m_rete = 0;
    qint32 m_stampante = 0;
};

void TestFrmGestioneAllegati::init()
{
    // The clock is fixed before the company and the window are built, so that both already see 5
    // March 2024, 14:30.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); });
    m_a = std::make_unique<AziendaPratiche>();
    m_a->copiaPagine();
    // The qualified call reaches the base class's own copiaPagine, which takes the list of further
    // pages: this window's and the one for looking up cases.
    m_a->Azienda::copiaPagine({QStringLiteral("mnuGestioneAllegati.HTM"), QStringLiteral("mnuPraticheF4.HTM")});
    m_a->clienteConTelefono(7, QStringLiteral("Rossi Srl"), QStringLiteral("0612345678"));
    m_rete = m_a->pratica(7, QStringLiteral("Rete lenta"));
    m_stampante = m_a->pratica(7, QStringLiteral("Stampante"));
    m_f = std::make_unique<FinestraDiProva<frmGestioneAllegati>>(&m_a->messaggi);
    m_scelto.clear();
    m_aperti.clear();
    // The lambda reads the field at each call and not once here, so a test can change the answer
    // between two clicks.
    FileAllegati::ImpostaSceltaFile([this](QWidget *, const QString &) { return m_scelto; });
    // Returning true tells the window that the link was opened.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti << u;
        return true;
    };
}

// The window goes before the company whose messages it uses. The two hooks capture this test
// object, so they are taken out of the global services here. Qt Test runs this after a failed test
// as well, so the next one starts from restored hooks and clock.
void TestFrmGestioneAllegati::cleanup()
{
    m_f.reset();
    m_a.reset();
    FileAllegati::ImpostaSceltaFile({});
    MainModulo::RipristinaServizi();
    Orologio::Imposta({});
}

void TestFrmGestioneAllegati::nuovoDocumento_data()
{
    QTest::addColumn<bool>("conPratica");
    QTest::newRow("con pratica") << true;
    QTest::newRow("senza pratica") << false;
}

void TestFrmGestioneAllegati::nuovoDocumento()
{
    QFETCH(bool, conPratica);
    m_f->apri();
    nuovo(QStringLiteral("verbale.marzo.pdf"), conPratica ? QString::number(m_rete) : QString());
    // The name is split at the last dot: "verbale.marzo.pdf" gives "verbale.marzo", and ".pdf" is
    // stored with its dot in a column of its own.
    QCOMPARE(controllo<QLineEdit>("txtNomeFile")->text(), QStringLiteral("verbale.marzo"));
    // The customer checked: the case lookup knows it.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("codRubricaPratiche")).toString(), QStringLiteral("7"));
    QCOMPARE(controllo<QLabel>("etcLabel20")->text(), QStringLiteral("Rossi Srl"));
    if (conPratica) {
        bool cancel = false;
        frame()->DatiValidate(cancel, 1);
        QVERIFY(!cancel);
        QCOMPARE(controllo<QLabel>("etcLabel1")->text(), QStringLiteral("Rete lenta"));
    }
    // A new document has no file to open yet.
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(frame()->Visualizza(), 2);
    // Emptied because the check after ok() compares the whole list of messages, which would still
    // hold the refusal above.
    m_a->messaggi.azzera();

    controllo<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Firmato"));
    // The answer is queued before ok(), since the question is asked while ok() runs.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
    // A case left empty is stored as 0, so the row ends in "|0". The reload below checks the way
    // back, where 0 shows as an empty box and not as "0".
    QCOMPARE(riga(QStringLiteral("verbale.marzo")),
             QStringLiteral("7|verbale.marzo|.pdf|Firmato|%1").arg(conPratica ? m_rete : 0));
    QVERIFY(QFile::exists(cartella7() + QStringLiteral("verbale.marzo.pdf")));

    // Loaded again: an empty case stays empty.
    if (frame()->Visualizza() == 2)
        m_f->annulla();
    // Needs no condition, as the table holds just the one row stored above.
    const qint32 id = m_a->valore(QStringLiteral("SELECT ID FROM CatalogoAllegati")).toInt();
    m_f->apriRecord(id);
    QCOMPARE(controllo<QLineEdit>("txtPratica")->text(), conPratica ? QString::number(m_rete) : QString());
}

void TestFrmGestioneAllegati::controlliScheda_data()
{
    QTest::addColumn<QString>("file"); // "" cancels the dialog
    QTest::addColumn<QString>("pratica");
    QTest::addColumn<QString>("nome"); // typed over the name proposed ("" keeps it)
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nessun file") << ""
                                 << ""
                                 << ""
                                 << "Nessun file selezionato!";
    // init() creates two cases, and 999 is the id of neither.
    QTest::newRow("pratica inesistente") << "foto.jpg"
                                         << "999"
                                         << ""
                                         << "Pratica inesistente!";
    // The folder holds "gia.PDF" and the choice is "GIA.pdf": the names clash although the case of
    // both name and extension differs.
    QTest::newRow("nome già presente") << "GIA.pdf"
                                       << ""
                                       << ""
                                       << "File già esistente. Specificare un altro nome file.";
    QTest::newRow("nome che finisce con un punto") << "verbale.pdf"
                                                   << ""
                                                   << "nome."
                                                   << "Nome del file non valido: non può terminare con un punto.";
}

void TestFrmGestioneAllegati::controlliScheda()
{
    QFETCH(QString, file);
    QFETCH(QString, pratica);
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    QDir().mkpath(cartella7());
    // Put on disk without a catalogue row, so the clash of names has to be found in the folder
    // itself.
    QFile gia(cartella7() + QStringLiteral("gia.PDF"));
    QVERIFY(gia.open(QIODevice::WriteOnly));
    gia.close();
    m_f->apri();
    // The row without a file still picks x.txt first and then cancels a second dialog. The
    // expected "Nessun file selezionato!" therefore also shows that cancelling drops the earlier
    // choice.
    nuovo(file.isEmpty() ? QStringLiteral("x.txt") : file, pratica);
    if (file.isEmpty()) {
        m_scelto.clear();
        controllo<QPushButton>("cmdSfoglia")->click();
    }
    if (!nome.isEmpty())
        controllo<QLineEdit>("txtNomeFile")->setText(nome);
    m_f->ok();
    QVERIFY2(!m_a->messaggi.testi().isEmpty(), "nessun messaggio");
    // Compares the beginning of the first message, so a longer text after the expected words is
    // accepted.
    QVERIFY2(m_a->messaggi.testi().first().startsWith(messaggio), qPrintable(m_a->messaggi.testi().join(u'|')));
    QCOMPARE(frame()->Visualizza(), 2);
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 0);
}

void TestFrmGestioneAllegati::nomeStessaRegola_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("punto finale") << "nome.";
    QTest::newRow("due punti in mezzo") << "a..b";
    QTest::newRow("barra") << "a/b";
    QTest::newRow("carattere vietato") << "a?b";
}

// The card and the store refuse a name by one rule, with one reason: what
// the card lets through, the store takes.
void TestFrmGestioneAllegati::nomeStessaRegola()
{
    QFETCH(QString, nome);
    m_f->apri();
    nuovo(QStringLiteral("verbale.pdf"), QString());
    controllo<QLineEdit>("txtNomeFile")->setText(nome);
    // Left, then confirmed: the same reason both times, nothing written.
    bool cancel = false;
    // Index 2 checks the file name, and cancel comes back true to hold the user in the field.
    frame()->DatiValidate(cancel, 2);
    QVERIFY(cancel);
    m_f->ok();
    const QStringList detti = m_a->messaggi.testi();
    QCOMPARE(detti.size(), 2);
    QCOMPARE(detti.at(1), detti.at(0));
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 0);

    // Goes straight to the store with the same name, past the card, to compare its reason with the
    // one the card gave.
    DocumentoCatalogo d;
    d.codRubrica = 7;
    d.nomeFile = nome;
    d.estensione = QStringLiteral(".pdf");
    d.origine = m_scelto;
    try {
        (void)ArchivioCatalogoAllegati(m_a->connessione()).Salva(d, cartella7());
        QFAIL("il nome rifiutato dalla scheda è stato memorizzato");
    } catch (const Errore &e) {
        QCOMPARE(e.Descrizione(), detti.at(0));
    }
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 0);
    // The store may leave the folder uncreated or empty, but no copied file may remain after a
    // refusal.
    QVERIFY(!QDir(cartella7()).exists() || QDir(cartella7()).isEmpty());
}

void TestFrmGestioneAllegati::documentoCaricato()
{
    // Inserted directly in the table, so no file is ever put in customer 7's folder during this
    // test.
    const qint32 id =
        m_a->InserisciRiga(QStringLiteral("CatalogoAllegati"), {{"codRubrica", 7},
                                                                {"NomeFile", QStringLiteral("contratto")},
                                                                {"EstensioneFile", QStringLiteral(".pdf")},
                                                                {"Note", QStringLiteral("Vecchia")},
                                                                {"IDPratica", m_rete}});
    // Its file is not in the folder: the note and the case change all the same.
    m_f->apri();
    m_f->apriRecord(id);
    // Customer and file name are locked on a stored document. Together with the extension they
    // give the path checked at the end.
    QVERIFY(!controllo<QLineEdit>("txtCliente")->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtNomeFile")->isEnabled());
    QVERIFY(!controllo<QCheckBox>("chkApri")->isVisible());
    QCOMPARE(controllo<QLabel>("etcLabel68")->text(), QStringLiteral("Nome file completo: contratto.pdf"));
    QCOMPARE(controllo<QLineEdit>("txtPratica")->text(), QString::number(m_rete));
    controllo<QLineEdit>("txtPratica")->setText(QString::number(m_stampante));
    controllo<QPlainTextEdit>("txtNote")->setPlainText(QStringLiteral("Nuova"));
    m_f->ok();
    // Saving a loaded document asks nothing: no question about an original file and no complaint
    // about the missing one.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(riga(QStringLiteral("contratto")), QStringLiteral("7|contratto|.pdf|Nuova|%1").arg(m_stampante));

    // "Stampa" on a stored document opens its file.
    if (frame()->Visualizza() == 2)
        m_f->annulla();
    // The record has to be selected in the list first, because the command acts on the current
    // one. The file does not exist, yet its address is still handed to the opener.
    QVERIFY(frame()->PosizionaRecord(id));
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(cartella7() + QStringLiteral("contratto.pdf"))});
}

void TestFrmGestioneAllegati::elimina()
{
    m_f->apri();
    nuovo(QStringLiteral("verbale.pdf"), QString());
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    const QString sorgente = m_a->cartelle.radice() + QStringLiteral("scelti/verbale.pdf");
    // The original went on Yes, after the store.
    QVERIFY(!QFile::exists(sorgente));
    QVERIFY(QFile::exists(cartella7() + QStringLiteral("verbale.pdf")));
    if (frame()->Visualizza() == 2)
        m_f->annulla();
    m_a->messaggi.azzera();
    // Read back from the table's single row, to select that record for the delete command.
    const qint32 id = m_a->valore(QStringLiteral("SELECT ID FROM CatalogoAllegati")).toInt();
    QVERIFY(frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione dell'allegato\r\nverbale?")});
    // vbDefaultButton2 puts the default on the second button, No, so pressing Enter by habit does
    // not delete.
    QCOMPARE(m_a->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 0);
    // The document was the folder's last file, so the folder itself goes with it.
    QVERIFY(!QDir(cartella7()).exists());
}

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
PROVA_MAIN(TestFrmGestioneAllegati)
} // namespace tst_frmgestioneallegati

#include "tst_frmgestioneallegati.moc"
