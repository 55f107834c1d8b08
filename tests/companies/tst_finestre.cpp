// The company windows offscreen, driven by their controls' names: the code
// box, the checks of their cards and the company lookup.
#include "support/AmbienteAziende.h"
#include "support/FinestraDiProva.h"

#include "common/tqSistema.h"
#include "companies/ArchivioAziende.h"
#include "companies/frmApri.h"
#include "companies/frmElimina.h"
#include "companies/frmNuovo.h"
#include "companies/frmSalvaConNome.h"
#include "companies/mCataloghi.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>
#include <vector>

namespace tst_finestre {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

// Every test starts from an empty set of companies made by init, creates the ones it needs, and
// drives a window through its controls, keys or OK button. Results are read from the recorded
// messages, the catalogue, the company in line and the files. Questions are answered from a queue
// that has to be filled before the key that raises them.
class TestFinestre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoSigla();
    void nuovoAziendaEsistente();
    void siglaNonValida_data();
    void siglaNonValida();
    void esitoMostrato_data();
    void esitoMostrato();
    void eliminaConfermaErrata_data();
    void eliminaConfermaErrata();
    void apriScelta();
    void apriComeRicerca();
    void apriStessaAzienda();
    void apriF12_data();
    void apriF12();
    void apriF9NonDisponibile();
    void apriF9Avvisi();
    void apriF11Avvisi();

private:
    // A driver of a window of kind F, kept until cleanup; the data folder's
    // session stands in for the main window's side.
    template <class F> FinestraDiProva<F> &finestra();
    // A window of kind F opened (deleted when it closes) and started; nullptr
    // when it does not start.
    template <class F> FinestraDiProva<F> *apri();
    // Has to outlive the windows, so cleanup releases it last.
    std::unique_ptr<AmbienteAziende> m_a;
    // Drivers of different window kinds share this list. A shared_ptr<void> made from a typed one
    // still remembers how to destroy the real object.
    std::vector<std::shared_ptr<void>> m_finestre;
};

// The menu pages of the four windows are copied from the source tree into the environment's own
// program folder. QFile::copy does not overwrite, so this relies on the folder being new for each
// test.
void TestFinestre::init()
{
    m_a = std::make_unique<AmbienteAziende>();
    const QString menu = m_a->cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    for (const char *pagina : {"mnuApri.HTM", "mnuNuovo.HTM", "mnuElimina.HTM", "mnuSalvaConNome.HTM"})
        QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + QLatin1String(pagina),
                            menu + QLatin1String(pagina)));
}

// Drivers go before any window left over from a test stopped by a failed check, and the
// environment goes after both.
void TestFinestre::cleanup()
{
    m_finestre.clear();
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    m_a.reset();
}

// The returned reference stays valid when other drivers are added, because the list holds pointers
// and the drivers themselves do not move.
template <class F> FinestraDiProva<F> &TestFinestre::finestra()
{
    auto f = std::make_shared<FinestraDiProva<F>>(nullptr, FinestraDiProva<F>::Ambiente::Condiviso);
    m_finestre.push_back(f);
    return *f;
}

// The driver belongs to m_finestre, so the caller does not delete the result. Since closing
// destroys the window, tests keep it in a QPointer and wait for that to become null.
template <class F> FinestraDiProva<F> *TestFinestre::apri()
{
    auto &f = finestra<F>();
    f.crea()->setAttribute(Qt::WA_DeleteOnClose);
    f.mostra();
    return f.attendiAvvio() ? &f : nullptr;
}

void TestFinestre::nuovoSigla()
{
    auto *f = apri<frmNuovo>();
    QVERIFY(f);
    auto *sigla = f->controllo<QLineEdit>(QStringLiteral("txtSigla"));
    sigla->setFocus();
    // Letters are turned to capitals, while the dash and the space are dropped: "ab-1 c" becomes
    // "AB1C".
    QTest::keyClicks(sigla, QStringLiteral("ab-1 c"));
    QCOMPARE(sigla->text(), QStringLiteral("AB1C"));
    // Nine more letters would make 13 characters; the box stops at 10, so "jkl" is lost.
    QTest::keyClicks(sigla, QStringLiteral("defghijkl"));
    QCOMPARE(sigla->text(), QStringLiteral("AB1CDEFGHI"));
    // The name never takes "§"; the box starts ticked.
    auto *nome = f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"));
    QTest::keyClicks(nome, QStringLiteral("a§b"));
    QCOMPARE(nome->text(), QStringLiteral("ab"));
    QVERIFY(f->controllo<QCheckBox>(QStringLiteral("chkStudio"))->isChecked());
}

void TestFinestre::nuovoAziendaEsistente()
{
    // This makes the company's folder but no catalogue row, as the count of 0 below shows. The
    // refusal therefore has to come from the folder and not from the catalogue.
    m_a->creaAzienda(QStringLiteral("AB1C"), QStringLiteral("Prima"));
    auto *f = apri<frmNuovo>();
    QVERIFY(f);
    QPointer<frmNuovo> w = f->finestra();
    f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(QStringLiteral("AB1C"));
    f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Seconda"));
    m_a->servizi.azzera();
    f->ok();
    QVERIFY(m_a->testi().contains(QStringLiteral("È già stata creata un'azienda con sigla AB1C.")));
    QCOMPARE(m_a->servizi.messaggi.last().titolo, QStringLiteral("Nuova Azienda"));
    QVERIFY(w && w->isVisible());
    // The refused attempt must not have added the existing company or the new one to the
    // catalogue.
    QCOMPARE(m_a->righeCatalogo().size(), 0);

    // Another code goes through and the window closes.
    f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(QStringLiteral("AB2"));
    // Cleared so that the last message can only belong to the second attempt.
    m_a->servizi.azzera();
    f->ok();
    QTRY_VERIFY(!w);
    QCOMPARE(m_a->testi().last(), QStringLiteral("Azienda AB2 - Seconda creata con successo!"));
    // A company just created also becomes the one in line.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("AB2"));
}

// A code that the code box lets through but that cannot name a folder on
// every system is refused by the card, before anything is made.
void TestFinestre::siglaNonValida_data()
{
    QTest::addColumn<bool>("salvaConNome"); // frmSalvaConNome, else frmNuovo
    QTest::addColumn<QString>("codice");
    // Five codes for each of the two windows give ten rows. Windows reserves these names for
    // devices, so they cannot be folder names there although they hold only letters and digits.
    for (const bool salva : {false, true}) {
        const char *finestra = salva ? "salva con nome" : "nuova";
        for (const char *codice : {"CON", "NUL", "COM1", "LPT9", "AUX"})
            QTest::addRow("%s, %s", finestra, codice) << salva << QString::fromLatin1(codice);
    }
}

void TestFinestre::siglaNonValida()
{
    QFETCH(bool, salvaConNome);
    QFETCH(QString, codice);
    QString titolo;
    QPointer<QWidget> w;
    if (salvaConNome) {
        // Saving under another name needs a company in line to copy from, while the new-company
        // window needs none.
        m_a->creaAzienda(QStringLiteral("AB1C"), QStringLiteral("Prima"));
        md::ImpostaAziendaInLinea(QStringLiteral("AB1C"));
        auto *f = apri<frmSalvaConNome>();
        QVERIFY(f);
        w = f->finestra();
        titolo = ArchivioAziende::TitoloSalvaConNome;
        m_a->servizi.azzera();
        f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(codice);
        f->ok();
    } else {
        auto *f = apri<frmNuovo>();
        QVERIFY(f);
        w = f->finestra();
        titolo = ArchivioAziende::TitoloNuovo;
        f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(codice);
        f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Seconda"));
        m_a->servizi.azzera();
        f->ok();
    }
    // Comparing the whole list proves that the refusal is the only message, with no second one
    // from a creation tried anyway.
    QCOMPARE(m_a->testi(), QStringList{QStringLiteral("Sigla azienda non valida: '") + codice + QLatin1Char('\'')});
    QCOMPARE(m_a->servizi.messaggi.last().titolo, titolo);
    // The card stays, and no folder or catalogue row was made.
    QVERIFY(w && w->isVisible());
    // Compared without regard to case, so a folder made as "con" would be found as well.
    QVERIFY(!m_a->vociDitte().contains(codice, Qt::CaseInsensitive));
    // Holds for both windows: the company AB1C of the first branch was created without a catalogue
    // row.
    QCOMPARE(m_a->righeCatalogo().size(), 0);
}

// What the store did, or the specific reason it could not, reaches the
// window's message box: a failure as a fault, a success as information,
// under the window's caption; the window closes in both cases.
void TestFinestre::esitoMostrato_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<bool>("guasto");
    QTest::addColumn<QString>("inizio"); // the message begins so
    QTest::addColumn<int>("icona");
    QTest::newRow("nuova") << "frmNuovo" << false << "Azienda AB1C - Studio creata con successo!"
                           << int(tqSistema::vbInformation);
    QTest::newRow("nuova, catalogo chiuso")
        << "frmNuovo" << true << "Creazione azienda NON effettuata: errore durante la creazione dei dati!"
        << int(tqSistema::vbCritical);
    QTest::newRow("salva con nome") << "frmSalvaConNome" << false << "Azienda duplicata con successo!"
                                    << int(tqSistema::vbInformation);
    QTest::newRow("salva con nome, catalogo rifiuta")
        << "frmSalvaConNome" << true << "Duplicazione azienda NON effettuata: errore durante la duplicazione dati!"
        << int(tqSistema::vbCritical);
    QTest::newRow("elimina") << "frmElimina" << false << "Azienda ABC - Studio Rossi eliminata con successo!"
                             << int(tqSistema::vbInformation);
    QTest::newRow("elimina, cartella sparita")
        << "frmElimina" << true << "Errore durante l'eliminazione dell'azienda \r\nABC - Studio Rossi\r\n("
        << int(tqSistema::vbCritical);
}

void TestFinestre::esitoMostrato()
{
    QFETCH(QString, finestra);
    QFETCH(bool, guasto);
    QFETCH(QString, inizio);
    QFETCH(int, icona);
    // All rows start with ABC on disk, in the catalogue, in line and open, so that each differs
    // only in the window used and the fault applied.
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    tg::Connessione &catalogo = tg::ConnessioniAperte(MainModulo::ConnessioneCatalogo);
    mCataloghi::AggiungiRiga(catalogo, QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);

    QPointer<QWidget> w;
    // The driver's type differs in each branch, so the button and the window are kept here for the
    // common part below.
    QPushButton *ok = nullptr;
    if (finestra == QLatin1String("frmNuovo")) {
        auto *f = apri<frmNuovo>();
        QVERIFY(f);
        w = f->finestra();
        ok = f->frame()->ButtonOK();
        f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(QStringLiteral("AB1C"));
        f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Studio"));
        // The catalogue is closed once the window has started, so that the window opens normally
        // and the fault meets only the creation.
        if (guasto)
            tg::ChiudiDatabase(MainModulo::ConnessioneCatalogo);
    } else if (finestra == QLatin1String("frmSalvaConNome")) {
        auto *f = apri<frmSalvaConNome>();
        QVERIFY(f);
        w = f->finestra();
        ok = f->frame()->ButtonOK();
        f->controllo<QLineEdit>(QStringLiteral("txtSigla"))->setText(QStringLiteral("ABC2"));
        // The trigger lets the catalogue be read but refuses new rows, so the duplication fails
        // when it comes to add the copy.
        if (guasto)
            catalogo.Esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON ElencoAziende "
                                           "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    } else {
        auto *f = apri<frmElimina>();
        QVERIFY(f);
        w = f->finestra();
        ok = f->frame()->ButtonOK();
        // Without the exact confirmation text the window would refuse before reaching the archive,
        // as eliminaConfermaErrata shows.
        f->controllo<QLineEdit>(QStringLiteral("txtDescrizione"))->setText(ArchivioAziende::ConfermaEliminazione);
        if (guasto) {
            // The company is closed first, because Windows does not rename a folder while a file
            // in it is open. Once the folder is called ALTROVE, the deletion no longer finds it
            // under its code.
            md::ChiudiAzienda(false, false);
            QVERIFY(
                QDir().rename(m_a->cartelle.azienda(QStringLiteral("ABC")), m_a->ditte() + QStringLiteral("ALTROVE")));
        }
    }
    // Read now, because the window no longer exists when the title is compared.
    const QString titolo = w->windowTitle();
    m_a->servizi.azzera();
    ok->setFocus();
    QTest::mouseClick(ok, Qt::LeftButton);

    // Both a success and a failure close the window, so this wait serves every row.
    QTRY_VERIFY(!w);
    QVERIFY(!m_a->servizi.messaggi.isEmpty());
    const tqSistema::RichiestaMessaggio &m = m_a->servizi.messaggi.last();
    QVERIFY2(m.testo.startsWith(inizio), qPrintable(m.testo));
    // The mask keeps only the icon part of the style and ignores the buttons. With vbCritical (16)
    // and vbYesNo (4), for instance, 20 & 0x70 gives 16.
    QCOMPARE(m.stile & 0x70, icona);
    QCOMPARE(m.titolo, titolo);
}

// The second column is what the box keeps of the typing: "2a6b2" loses its letters and becomes
// "262", and "262045" is cut to five digits, "26204".
void TestFinestre::eliminaConfermaErrata_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("testo");
    QTest::newRow("1234") << "1234"
                          << "1234";
    QTest::newRow("54321") << "54321"
                           << "54321";
    QTest::newRow("lettere") << "2a6b2"
                             << "262";
    QTest::newRow("oltre 5 cifre") << "262045"
                                   << "26204";
}

void TestFinestre::eliminaConfermaErrata()
{
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    auto *f = apri<frmElimina>();
    QVERIFY(f);
    QPointer<frmElimina> w = f->finestra();
    auto *conferma = f->controllo<QLineEdit>(QStringLiteral("txtDescrizione"));
    conferma->setFocus();
    QTest::keyClicks(conferma, digitato);
    QCOMPARE(conferma->text(), testo);
    // When the text kept by the box is the right confirmation, OK would really delete the company.
    // Such a row only checks the box and ends here.
    if (testo == ArchivioAziende::ConfermaEliminazione)
        return;
    m_a->servizi.azzera();
    // The focus is moved away on purpose, so that finding it on the box later proves that the
    // window put it back there.
    f->frame()->ButtonOK()->setFocus();
    f->ok();
    QCOMPARE(m_a->testi(), QStringList(QStringLiteral(
                               "Eliminazione azienda NON effettuata: la denominazione inserita non coincide!")));
    QCOMPARE(m_a->servizi.messaggi.last().titolo, QStringLiteral("Elimina Azienda"));
    QVERIFY(w && w->isVisible());
    QCOMPARE(QApplication::focusWidget(), conferma);
    // A refused deletion must neither close the company nor touch its file.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(QFileInfo::exists(m_a->cartelle.fileAzienda(QStringLiteral("ABC"))));
}

void TestFinestre::apriScelta()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    m_a->creaAzienda(QStringLiteral("XYZ"), QStringLiteral("Altra"));
    // The companies were only created on disk; the rebuild puts them into the catalogue, from
    // which the window takes its list.
    mCataloghi::RicostruisciElencoAziende();
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    // Ordered by key: Altra first.
    QString codice, nome;
    // The current row at opening is the first one of the list, not the company in line: ABC is
    // open, yet XYZ is selected.
    QVERIFY(w->RigaCorrente(codice, nome));
    QCOMPARE(codice, QStringLiteral("XYZ"));
    QCOMPARE(nome, QStringLiteral("Altra"));
    // Confirming without moving in the list opens the row checked above.
    f->ok();
    QTRY_VERIFY(!w);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("XYZ"));
    // Changing company has to leave the new one's database open, not just change the code.
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

void TestFinestre::apriComeRicerca()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    m_a->creaAzienda(QStringLiteral("XYZ"), QStringLiteral("Altra"));
    mCataloghi::RicostruisciElencoAziende();
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    // These two widgets belong to no window; the lookup writes the chosen code and name into them.
    QLineEdit codice;
    QLabel nome;
    // The driver is taken from finestra and not from apri, because here Ricerca runs the window,
    // and the frame is still in use when it closes.
    auto &f = finestra<frmApri>();
    auto *w = f.crea();
    bool inRicerca = false;
    // Once the lookup runs, its row is chosen.
    QTimer::singleShot(0, w, [&f, &inRicerca] {
        if (!f.attendiAvvio())
            return;
        inRicerca = f.frame()->InRicerca();
        f.ok();
    });
    const qint32 id = f.frame()->Ricerca(1, &codice, &nome);
    QVERIFY(inRicerca);
    // A nonzero result means that a row was chosen.
    QVERIFY(id != 0);
    QCOMPARE(codice.text(), QStringLiteral("XYZ"));
    QCOMPARE(nome.text(), QStringLiteral("Altra"));
    // Only handed back: the company in line is the same.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

void TestFinestre::apriStessaAzienda()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    mCataloghi::RicostruisciElencoAziende();
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    // Holding the connection keeps the old object alive for the whole test. A reopened session
    // could not get the same address by chance, so the comparison of pointers below is meaningful.
    const auto prima = tg::ConnessioneCondivisa(md::ConnessioneAzienda);
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    m_a->servizi.azzera();
    f->ok();
    QTRY_VERIFY(!w);
    // The company in line is chosen again: its session is not closed and reopened.
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QCOMPARE(tg::ConnessioneCondivisa(md::ConnessioneAzienda).get(), prima.get());
    // Choosing the same company again is not an error and says nothing.
    QVERIFY(m_a->testi().isEmpty());
}

void TestFinestre::apriF12_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("Sì: la copia del giorno torna") << quint8(tqSistema::vbYes) << "Studio Rossi";
    QTest::newRow("No: nulla cambia") << quint8(tqSistema::vbNo) << "Dopo";
}

void TestFinestre::apriF12()
{
    QFETCH(quint8, risposta);
    QFETCH(QString, atteso);
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    mCataloghi::RicostruisciElencoAziende();
    const QString abc = m_a->cartelle.azienda(QStringLiteral("ABC"));
    {
        // VACUUM INTO writes a full copy as Velmorasti.bak while the name is still "Studio Rossi";
        // then the live file is changed to "Dopo". The two names tell which file is in use
        // afterwards. The block closes this connection before the program opens the company.
        SQLite::Database db((abc + QStringLiteral("Velmorasti.db")).toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement copia(db, "VACUUM INTO ?");
        copia.bind(1, (abc + QStringLiteral("Velmorasti.bak")).toStdString());
        copia.exec();
        db.exec("UPDATE DatiStudio SET Denominazione = 'Dopo'");
    }
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    m_a->servizi.azzera();
    // Queued before the key, because the question is asked and answered while keyClick is running.
    m_a->servizi.risposte.enqueue(risposta);
    QTest::keyClick(w, Qt::Key_F12);
    const QStringList domande = m_a->testi(QStringLiteral("Ripristino automatico copie"));
    QVERIFY(!domande.isEmpty());
    // The question has to name the company that would be restored.
    QVERIFY(domande.first().contains(QStringLiteral("ABC Studio Rossi")));
    QVERIFY(w && w->isVisible());
    // Read straight from the file with a connection of its own, so the result does not depend on
    // what the program's connection holds.
    SQLite::Database db((abc + QStringLiteral("Velmorasti.db")).toStdString(), SQLite::OPEN_READONLY);
    QCOMPARE(QString::fromStdString(db.execAndGet("SELECT Denominazione FROM DatiStudio").getString()), atteso);
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    // With either answer the company has to be in line and open at the end, also when its file has
    // just been replaced.
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
}

void TestFinestre::apriF9NonDisponibile()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    md::ImpostaAziendaInLinea(QStringLiteral("ABC"));
    md::ApriAzienda(true);
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    m_a->servizi.azzera();
    // No conversion is set by this test, so F9 can only say that it is not available.
    QTest::keyClick(w, Qt::Key_F9);
    QCOMPARE(m_a->testi(), QStringList(mCataloghi::MessaggioConversioneNonDisponibile));
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("ABC"));
    QVERIFY(tg::DatabaseAperto(md::ConnessioneAzienda));
    // Neither the company nor the catalogue may be left closed by the refused command.
    QVERIFY(tg::DatabaseAperto(MainModulo::ConnessioneCatalogo));
}

// F9: what the conversion has to tell reaches the message box once the
// catalogue is back, in order, each with its icon and heading, before the
// closing word.
void TestFinestre::apriF9Avvisi()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    mCataloghi::RicostruisciElencoAziende();
    const mCataloghi::ConversioneArchivi prima = mCataloghi::ImpostaConversioneArchivi([] {
        return QList<mCataloghi::Avviso>{
            {.testo = QStringLiteral("Errore nell'apertura dell'azienda con codice 'ROTTO'"), .grave = true},
            {.testo = QStringLiteral("Azienda con codice 'abc': righe non copiate"),
             .titolo = QStringLiteral("Importazione da Dolvenstra")}};
    });
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    m_a->servizi.azzera();
    // Yes is the answer to the operating instructions, without which the conversion would not
    // start.
    m_a->servizi.risposte.enqueue(quint8(tqSistema::vbYes));
    QTest::keyClick(w, Qt::Key_F9);
    mCataloghi::ImpostaConversioneArchivi(prima);
    const QStringList testi = m_a->testi();
    // The question with the instructions, the two notices and the closing word make four.
    QCOMPARE(testi.size(), 4);
    QVERIFY(testi.at(0).startsWith(QStringLiteral("Istruzioni operative:")));
    QCOMPARE(testi.mid(1), (QStringList{QStringLiteral("Errore nell'apertura dell'azienda con codice 'ROTTO'"),
                                        QStringLiteral("Azienda con codice 'abc': righe non copiate"),
                                        QStringLiteral("Operazione eseguita con successo!")}));
    // Position 0 is the question, so the notices are at 1 and 2. The serious one has the critical
    // icon and the other the exclamation.
    QCOMPARE(m_a->servizi.messaggi.at(1).titolo, QString());
    QCOMPARE(m_a->servizi.messaggi.at(1).stile & 0x70, int(tqSistema::vbCritical));
    QCOMPARE(m_a->servizi.messaggi.at(2).titolo, QStringLiteral("Importazione da Dolvenstra"));
    QCOMPARE(m_a->servizi.messaggi.at(2).stile & 0x70, int(tqSistema::vbExclamation));
    QVERIFY(w && w->isVisible());
}

PROVA_MAIN(TestFinestre)
// F11: what the rebuild has to tell reaches the message box, in order, each
// with its icon and heading, and the list shows the rebuilt catalogue.
void TestFinestre::apriF11Avvisi()
{
    m_a->creaAzienda(QStringLiteral("ABC"), QStringLiteral("Studio Rossi"));
    // The two codes differ only in case, so this test needs a file system that keeps "xyz" and
    // "XYZ" as separate folders.
    m_a->creaAzienda(QStringLiteral("xyz"), QStringLiteral("Minuscola"));
    m_a->creaAzienda(QStringLiteral("XYZ"), QStringLiteral("Maiuscola"));
    mCataloghi::RicostruisciElencoAziende();
    auto *f = apri<frmApri>();
    QVERIFY(f);
    QPointer<frmApri> w = f->finestra();
    // A damaged company appears after the window was opened.
    QFile guasta(m_a->cartelle.fileAzienda(QStringLiteral("GUASTA")));
    // The folder has to be made first, since opening a QFile for writing does not create it.
    QVERIFY(QDir().mkpath(QFileInfo(guasta).path()));
    QVERIFY(guasta.open(QIODevice::WriteOnly));
    // The file begins like a SQLite database and goes on with filler, so opening it as one fails.
    // An empty file would not do, because SQLite takes it for an empty database.
    guasta.write(QByteArray("SQLite format 3") + QByteArray(4000, '\x7f'));
    guasta.close();
    // The rebuild made before the window opened may have told of the two folders too; only what
    // F11 says is to count.
    m_a->servizi.azzera();

    QTest::keyClick(w, Qt::Key_F11);

    const QString cartella = QStringLiteral("La cartella 'xyz' non è stata aggiunta al catalogo: esiste già la "
                                            "cartella 'XYZ'.");
    const QString apertura = QStringLiteral(
        "Errore nell'apertura dell'azienda con codice 'GUASTA'; l'azienda non verrà aggiunto al catalogo!");
    const QStringList testi = m_a->testi();
    const auto indice = [&testi](const QString &t) { return testi.indexOf(t); };
    // Position -1 means that a message is missing. Asking for the folder's message to come after
    // the other one, itself at 0 or later, proves that both are there before they are looked up
    // below.
    QVERIFY2(indice(apertura) >= 0 && indice(cartella) > indice(apertura),
             qPrintable(testi.join(QStringLiteral(" || "))));
    QCOMPARE(m_a->servizi.messaggi.at(indice(cartella)).titolo, mCataloghi::TitoloRicostruzione);
    QCOMPARE(m_a->servizi.messaggi.at(indice(cartella)).stile & 0x70, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->servizi.messaggi.at(indice(apertura)).titolo, QString());
    QCOMPARE(m_a->servizi.messaggi.at(indice(apertura)).stile & 0x70, int(tqSistema::vbCritical));
    QVERIFY(w && w->isVisible());
    // Of the four folders two are in the catalogue: ABC and XYZ. "xyz" gave way to "XYZ", and
    // GUASTA could not be opened.
    QCOMPARE(m_a->righeCatalogo().size(), 2);
}

} // namespace tst_finestre

#include "tst_finestre.moc"
