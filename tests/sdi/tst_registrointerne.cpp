// The register of issued e-invoices offscreen: the inner cards of the
// attachments and of the notifications, the file dialog and the program that
// opens a file scripted.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/Connessione.h"
#include "common/FileAllegati.h"
#include "common/ValoriSessione.h"
#include "common/tqSistema.h"
#include "einvoice/support/SchemiDiProva.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "sdi/AllegatiNotificheFE.h"
#include "sdi/TestiRegistroFE.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace tst_registrointerne {

namespace {

// Compared exactly with the title of the messages in several tests, so a changed caption shows up
// in the attachment cases first.
const QString Titolo = QStringLiteral("Gestione Fatture Elettroniche Emesse");
// The notice shown when an NS notification is taken in. The comparison covers the \r\n too, so a
// bare \n in the program's text would fail.
const QString Scartata = QStringLiteral("La Fattura è stata scartata.\r\nOccorre, pertanto, correggere gli errori e "
                                        "rigenerare la Fattura Elettronica.");
// The file name, without extension, of the e-invoice most tests work on. Notification names are
// built on it: with _RC_001.xml added it gives a receipt for this e-invoice, while
// IT01234567897_0000B_RC_001.xml belongs to another.
const QString NomeFattura = QStringLiteral("IT01234567897_0000A");

} // namespace

// Drives the register window through its frame and compares the outcome in four places: the card's
// grid, the database table, the folder on disk and the messages asked. A test normally opens a
// card, adds a file through aggiungi(), queues its answers and then calls conferma(). The
// callbacks set in init() record what the window asked for, so no real dialog or program takes
// part.
class TestRegistroInterne : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row, file or
    // message of one case reaches the next.
    void init();
    void cleanup();
    // Attachments.
    void allegatoPrimaDelSalvataggio();
    void allegatoSalvato_data();
    void allegatoSalvato();
    void allegatoNomeEsistente();
    void allegatoRifiutato_data();
    void allegatoRifiutato();
    void nomeSenzaCaratteriVietati();
    void apriFileAllaConferma();
    void allegatoNonSalvato();
    void eliminaAllegatoSalvato();
    void eliminaAllegatoNonSalvato();
    void apriRigaAllegato_data();
    void apriRigaAllegato();
    // Notifications.
    void notificaRifiutata_data();
    void notificaRifiutata();
    void notificaPresaInCarico_data();
    void notificaPresaInCarico();
    void secondoScarto();
    void notificaCartellaConNS();
    void notificaSostituisceFile();
    void notificaNonSalvata();
    void eliminaNotifica_data();
    void eliminaNotifica();
    void pulsanteOKNotifiche();
    // From the first save to the next e-invoice after a rejection.
    void scartoPoiNuovaFattura();

private:
    // Opens the stored e-invoice of completa() on input card nScheda.
    frmFatturaElettronica *apriSalvata(int nScheda);
    // Opens a new e-invoice for the invoice of completa() on input card nScheda.
    frmFatturaElettronica *apriNuova(int nScheda);
    // A source file in the test's own folder.
    QString origine(const QString &percorsoRelativo, const QByteArray &contenuto = QByteArray("contenuto\n")) const;
    // Opens the inner card for a new row, choosing the file (empty: cancelled).
    void aggiungi(const QString &percorso);
    // Confirms whatever is in front: the inner card while one is open, otherwise the e-invoice
    // itself, which is how scartoPoiNuovaFattura() saves and generates.
    void conferma() { m_f->frame()->Conferma(); }
    // State 0 means only the main card is shown; any other value counts as an inner card being
    // open.
    bool schedaInternaAperta() const { return m_f->frame()->StatoSchedaInterna() != 0; }
    GrigliaRighe *griglia(const char *nome) const { return m_f->controllo<GrigliaRighe>(nome); }
    // The sign carries the outcome: the invoice's Id while the e-invoice stands, the same Id
    // negated once it is rejected. Comparing with m_a->idFattura or its negative therefore checks
    // both the link and the mark.
    qint32 idFatturaEmessa() const
    {
        return m_a->valore(QStringLiteral("SELECT IDFatturaEmessa FROM FattureElettroniche WHERE ID = ?"), {m_id})
            .toInt();
    }
    // Hidden files are listed too, so a leftover beside the expected copy would make a comparison
    // fail. Sorting by name makes the order predictable.
    QStringList file(const QString &cartella) const
    {
        return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Declared before m_f because the window is built on it: members are destroyed in reverse
    // order, so the window goes first even without cleanup().
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
    // The e-invoice stored by completa(). scartoPoiNuovaFattura() deletes that one and puts here
    // the Id of the e-invoice it generates.
    qint32 m_id = 0;
    // The file dialog: the filters asked, the paths it answers.
    QStringList m_filtri;
    // Taken from the front, one for each time the dialog opens. An empty list answers with an
    // empty path, which stands for a cancelled dialog.
    QStringList m_scelte;
    // The files opened with their program, and the transaction level at each message and opening.
    QList<QUrl> m_aperti;
    // One entry for each message and each opened file, in the order they happen; 0 means no
    // transaction was open. A question followed by an opening gives {0, 0}.
    QList<int> m_livelli;
    // The responder that was in place before the test's own. It still gives the answers, and
    // cleanup() puts it back.
    tqSistema::RisponditoreMessaggi m_risposte;
};

// The order matters: the company comes first, completa() stores the e-invoice and the window is
// then built on that data. The recording lists are emptied before the callbacks that fill them are
// installed.
void TestRegistroInterne::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_id = m_a->completa();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    m_filtri.clear();
    m_scelte.clear();
    m_aperti.clear();
    m_livelli.clear();
    // Replaces the file dialog, which would otherwise wait for a user. The filter is recorded even
    // when the answer is a cancelled choice.
    FileAllegati::ImpostaSceltaFile([this](QWidget *, const QString &filtro) {
        m_filtri << filtro;
        return m_scelte.isEmpty() ? QString() : m_scelte.takeFirst();
    });
    // Stands in for the program that opens a document. It returns true so the window takes the
    // opening as done, and notes the transaction level at that moment.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti << u;
        m_livelli << m_a->db()->LivelloTransazione();
        return true;
    };
    // Every message is asked with no transaction open: the level is recorded, the scripted answer given.
    m_risposte = tqSistema::ImpostaRisponditoreMessaggi(nullptr);
    // The setter hands back the responder it replaces, which is why null was set just before: it
    // brings out the earlier one, and this wrapper can then pass each request on to it. Without
    // that step the answers queued with rispondi() would never be reached.
    tqSistema::ImpostaRisponditoreMessaggi([this](const tqSistema::RichiestaMessaggio &r) {
        m_livelli << m_a->db()->LivelloTransazione();
        return m_risposte(r);
    });
}

// The callbacks capture this object and read m_a, so they are taken out before the window and the
// company are destroyed. The window goes before the company it works on.
void TestRegistroInterne::cleanup()
{
    tqSistema::ImpostaRisponditoreMessaggi(m_risposte);
    FileAllegati::ImpostaSceltaFile({});
    MainModulo::RipristinaServizi();
    m_f.reset();
    m_a.reset();
}

// Cards are counted from 0 here but from 1 in the command: apriSalvata(2) sends #CMD:Scheda3 and
// then expects SchedaInput() to be 2, the attachments. Card 1 holds the notifications.
frmFatturaElettronica *TestRegistroInterne::apriSalvata(int nScheda)
{
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(m_id);
    m_f->comando(QStringLiteral("#CMD:Scheda%1").arg(nScheda + 1));
    // QCOMPARE returns without a value when it fails, which a function returning a pointer can't
    // do, so it runs inside a lambda. A failure is recorded, but this function still goes on and
    // returns the window.
    [&] { QCOMPARE(m_f->frame()->SchedaInput(), quint8(nScheda)); }();
    return w;
}

frmFatturaElettronica *TestRegistroInterne::apriNuova(int nScheda)
{
    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura);
    // Record Id 0 marks an e-invoice not stored yet. The tests on rows that wait for the first
    // save depend on it.
    [&] { QCOMPARE(m_f->frame()->IDRecord(), 0); }();
    m_f->comando(QStringLiteral("#CMD:Scheda%1").arg(nScheda + 1));
    [&] { QCOMPARE(m_f->frame()->SchedaInput(), quint8(nScheda)); }();
    return w;
}

// The relative path may hold folders, which are created on the way. This lets a case put a dot or
// "_NS_" in the folder name and check that only the file name is read.
QString TestRegistroInterne::origine(const QString &percorsoRelativo, const QByteArray &contenuto) const
{
    const QString p = m_a->cartelle.radice() + QStringLiteral("origine/") + percorsoRelativo;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
    return p;
}

// Button 0 of the grid adds a row, button 2 deletes the current one. The choice must be queued
// before the click, because the dialog is asked while the card opens.
void TestRegistroInterne::aggiungi(const QString &percorso)
{
    // An empty path is not queued, so the dialog finds nothing to answer with and counts as
    // cancelled. The inner card is still expected to open; the refusal comes only at conferma().
    if (!percorso.isEmpty())
        m_scelte << percorso;
    m_f->frame()->cmdGrid_Click(0);
    QVERIFY(schedaInternaAperta());
}

// ---- Attachments ------------------------------------------------------------------------------

void TestRegistroInterne::allegatoPrimaDelSalvataggio()
{
    apriNuova(2);
    const QString sorgente = origine(QStringLiteral("Contratto firmato.pdf"));
    aggiungi(sorgente);
    // The filter is a label and a pattern split by a bar. Having exactly one entry also proves the
    // dialog was asked once.
    QCOMPARE(m_filtri, QStringList{QStringLiteral("Tutti i file (*.*)|*.*")});
    QCOMPARE(m_f->controllo<QLineEdit>("txtNomeFile")->text(), QStringLiteral("Contratto firmato"));
    // The tick is offered only once the e-invoice has an Id.
    QVERIFY(m_f->controllo<QCheckBox>("chkApri")->isHidden());
    // The description is free text kept beside the name; it must reach the grid row even though no
    // table row exists yet.
    m_f->controllo<QLineEdit>("txtDescrizioneFile")->setText(QStringLiteral("Contratto di servizio"));
    conferma();
    QVERIFY(!schedaInternaAperta());
    GrigliaRighe *g = griglia("grdInput2");
    QCOMPARE(g->Righe(), 1);
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFile")), QStringLiteral("Contratto firmato"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("DescrizioneFile")), QStringLiteral("Contratto di servizio"));
    // Id 0 marks a row that was never stored. Such a row keeps the source path in
    // NomeFileImportato, since the file has still to be copied.
    QCOMPARE(g->TestoCella(1, QStringLiteral("IDAllegato")), QStringLiteral("0"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("EstensioneFile")), QStringLiteral(".pdf"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFileImportato")), sorgente);
    // Nothing stored, nothing copied, nothing asked: the first save does it.
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // Either state of the customer's folder passes, missing or empty, as long as no copy was made.
    QVERIFY(!QDir(m_a->cartellaAllegati(42)).exists() || file(m_a->cartellaAllegati(42)).isEmpty());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    // With no copy made yet, the source is the only one there is, so it has to stay.
    QVERIFY(QFile::exists(sorgente));
}

// Each row gives a source file and how its name must be split and classed. An extension fills
// either Compressione or Formato and leaves the other empty: .zip gives "ZIP" and "", .pdf gives
// "" and "PDF".
void TestRegistroInterne::allegatoSalvato_data()
{
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QString>("nomeScritto"); // "" keeps the proposed name
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("estensione");
    QTest::addColumn<QString>("compressione");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<quint8>("risposta"); // to "Vuoi eliminare il file originale?"
    QTest::newRow(".zip") << "Pacchetto.zip"
                          << ""
                          << "Pacchetto"
                          << ".zip"
                          << "ZIP"
                          << "" << quint8(tqSistema::vbNo);
    QTest::newRow(".pdf") << "Contratto.pdf"
                          << ""
                          << "Contratto"
                          << ".pdf"
                          << ""
                          << "PDF" << quint8(tqSistema::vbYes);
    // The folder "a.b" has a dot of its own, which must not be taken for the start of the
    // extension. Note also that .7z is filed under Formato, not under Compressione like .zip.
    QTest::newRow(".7z") << "a.b/Sette.7z"
                         << ""
                         << "Sette"
                         << ".7z"
                         << ""
                         << "7Z" << quint8(tqSistema::vbNo);
    QTest::newRow(".z") << "Zeta.z"
                        << ""
                        << "Zeta"
                        << ".z"
                        << "Z"
                        << "" << quint8(tqSistema::vbNo);
    QTest::newRow(".ar") << "Archivio.ar"
                         << ""
                         << "Archivio"
                         << ".ar"
                         << "AR"
                         << "" << quint8(tqSistema::vbNo);
    // Only the last dot splits the name: archivio.tar.gz becomes "archivio.tar" and ".gz", and the
    // compression is GZ.
    QTest::newRow(".tar.gz") << "archivio.tar.gz"
                             << ""
                             << "archivio.tar"
                             << ".gz"
                             << "GZ"
                             << "" << quint8(tqSistema::vbYes);
    // Typing a name replaces only the part before the extension. scan0001.PDF is stored as
    // "Offerta 2024.PDF", with the extension's capitals kept.
    QTest::newRow("nome scritto") << "scan0001.PDF"
                                  << "Offerta 2024"
                                  << "Offerta 2024"
                                  << ".PDF"
                                  << ""
                                  << "PDF" << quint8(tqSistema::vbNo);
}

// Here the e-invoice already has an Id, so confirming the inner card stores the row and copies the
// file at once, unlike in allegatoPrimaDelSalvataggio().
void TestRegistroInterne::allegatoSalvato()
{
    QFETCH(QString, sorgente);
    QFETCH(QString, nomeScritto);
    QFETCH(QString, nome);
    QFETCH(QString, estensione);
    QFETCH(QString, compressione);
    QFETCH(QString, formato);
    QFETCH(quint8, risposta);
    apriSalvata(2);
    const QString percorso = origine(sorgente);
    aggiungi(percorso);
    // Visibility is asked relative to the window, so the check holds even if the window itself is
    // not shown on screen.
    QVERIFY(m_f->controllo<QCheckBox>("chkApri")->isVisibleTo(m_f->finestra()));
    if (!nomeScritto.isEmpty())
        m_f->controllo<QLineEdit>("txtNomeFile")->setText(nomeScritto);
    QCOMPARE(m_f->controllo<QLineEdit>("txtNomeFile")->text(), nome);
    m_f->controllo<QLineEdit>("txtDescrizioneFile")->setText(QStringLiteral("Descrizione"));
    // Queued before conferma(), because the question is asked and answered inside that call.
    m_a->messaggi.rispondi({risposta});
    conferma();
    QVERIFY(!schedaInternaAperta());

    // One row, its Id in the grid, the copy under the typed name in the customer's folder.
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    // The condition "1" matches every row, which is enough here because the count just checked is
    // one.
    const auto riga = m_a->leggiRiga(QStringLiteral("CatalogoAllegati"), QStringLiteral("1"));
    QCOMPARE(riga.value(QStringLiteral("NomeFile")).toString(), nome);
    QCOMPARE(riga.value(QStringLiteral("EstensioneFile")).toString(), estensione);
    QCOMPARE(riga.value(QStringLiteral("Compressione")).toString(), compressione);
    QCOMPARE(riga.value(QStringLiteral("Formato")).toString(), formato);
    QCOMPARE(riga.value(QStringLiteral("Descrizione")).toString(), QStringLiteral("Descrizione"));
    QCOMPARE(riga.value(QStringLiteral("IDFatturaElettronica")).toInt(), m_id);
    GrigliaRighe *g = griglia("grdInput2");
    QCOMPARE(g->Righe(), 1);
    QCOMPARE(g->TestoCella(1, QStringLiteral("IDAllegato")), riga.value(QStringLiteral("ID")).toString());
    // Once the copy exists the source path is dropped from the row; a path left here would mean a
    // file still waiting to be copied.
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFileImportato")), QString());
    QCOMPARE(file(m_a->cartellaAllegati(42)), QStringList{nome + estensione});
    // This label shows while the card has attachments; eliminaAllegatoSalvato() checks that it is
    // hidden again when the last one goes.
    QVERIFY(m_f->finestra()->findChild<QLabel *>(QStringLiteral("etcLabel69"))->isVisibleTo(m_f->finestra()));

    // The question comes after the commit; Yes deletes the source.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // A single entry: one message, asked at level 0, and no file opened. Asking inside the
    // transaction would hold it open while the user thinks.
    QCOMPARE(m_livelli, QList<int>{0});
    // The source is gone only after Yes. With No both the copy and the original exist.
    QCOMPARE(QFile::exists(percorso), risposta != tqSistema::vbYes);
    QVERIFY(m_aperti.isEmpty());
}

// The file already in the folder differs from the new name only in upper and lower case, and that
// must be enough to refuse it. No table row stands for it, so the check has to look at the folder.
void TestRegistroInterne::allegatoNomeEsistente()
{
    const QString cartella = m_a->cartellaAllegati(42);
    QDir().mkpath(cartella);
    QFile f(cartella + QStringLiteral("CONTRATTO.Pdf"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    apriSalvata(2);
    aggiungi(origine(QStringLiteral("Contratto.pdf")));
    // No answer is queued, since the refusal is only told and the question about the source must
    // not come.
    conferma();
    QVERIFY(schedaInternaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("File già esistente. Specificare un altro nome file.")});
    QCOMPARE(griglia("grdInput2")->Righe(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // Another name goes.
    m_f->controllo<QLineEdit>("txtNomeFile")->setText(QStringLiteral("Contratto bis"));
    m_a->messaggi.rispondi({tqSistema::vbNo});
    conferma();
    QVERIFY(!schedaInternaAperta());
    // The existing file stays as it was. It is listed first because the sort tells case apart:
    // "CO" comes before "Co".
    QCOMPARE(file(cartella), (QStringList{QStringLiteral("CONTRATTO.Pdf"), QStringLiteral("Contratto bis.pdf")}));
}

// Cases refused at conferma(), from a missing file to a name or extension that can't be stored. In
// the last one, ".dwgbackup" counts 10 characters with its dot against the 6 allowed.
void TestRegistroInterne::allegatoRifiutato_data()
{
    QTest::addColumn<QString>("sorgente"); // "" the dialog cancelled
    QTest::addColumn<QString>("nome");     // written into the name field; "-" leaves it
    QTest::addColumn<QString>("messaggio");
    // The expected text is obtained from the checker itself with a name it refuses, so rewording
    // it doesn't break the cases below. They all share this one message.
    const QString motivo = FileAllegati::VerificaNomeFile(QStringLiteral("a/b"));
    QTest::newRow("annullato") << ""
                               << "-"
                               << "Nessun file selezionato!";
    // A file name without a dot has no extension to store, so it is treated as if no file had been
    // chosen.
    QTest::newRow("senza punto") << "LEGGIMI"
                                 << "-"
                                 << "Nessun file selezionato!";
    // The dot is in the folder, not in the file name, so this must end like the case before it.
    // Searching the whole path for a dot would wrongly accept it.
    QTest::newRow("punto nella cartella") << "cartella.dati/LEGGIMI"
                                          << "-"
                                          << "Nessun file selezionato!";
    QTest::newRow("nome vuoto") << "Contratto.pdf"
                                << ""
                                << "Il campo Nome del file è obbligatorio!";
    // Joined to the customer's folder, this name would lead two levels up and out of it. The
    // separator has to stop it before any copy.
    QTest::newRow("separatore incollato") << "Contratto.pdf"
                                          << "../../Rubrica/x" << motivo;
    QTest::newRow("barra rovescia incollata") << "Contratto.pdf"
                                              << "a\\b" << motivo;
    QTest::newRow("punti") << "Contratto.pdf"
                           << ".." << motivo;
    QTest::newRow("carattere di controllo") << "Contratto.pdf"
                                            << "a\tb" << motivo;
    // A colon can introduce a drive, so "C:x" may not name a file inside the folder at all.
    QTest::newRow("due punti") << "Contratto.pdf"
                               << "C:x" << motivo;
    // Told on the card, as on the customer's and the case's, not first by the store.
    QTest::newRow("estensione troppo lunga") << "Disegno.dwgbackup"
                                             << "-"
                                             << "Estensione del file \".dwgbackup\" troppo lunga: al massimo 6 "
                                                "caratteri, punto compreso. Rinominare il file e sceglierlo di nuovo.";
}

void TestRegistroInterne::allegatoRifiutato()
{
    QFETCH(QString, sorgente);
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    apriSalvata(2);
    // An empty source creates no file and queues no choice; the other rows create a real one, so
    // the refusal can't come from a missing source.
    aggiungi(sorgente.isEmpty() ? QString() : origine(sorgente));
    // "-" and "" are different cases: the first keeps the proposed name, the second really empties
    // the field. setText() also puts in characters that typing would drop, so the check made at
    // conferma() is the one reached.
    if (nome != QLatin1String("-"))
        m_f->controllo<QLineEdit>("txtNomeFile")->setText(nome);
    conferma();
    // The card stays open with what was typed; nothing is written.
    QVERIFY(schedaInternaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QCOMPARE(griglia("grdInput2")->Righe(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    // A refusal must come before the copy, so not even a partial file may be left in the
    // customer's folder.
    QVERIFY(!QDir(m_a->cartellaAllegati(42)).exists() || file(m_a->cartellaAllegati(42)).isEmpty());
}

// The counterpart of allegatoRifiutato(): here the characters come as key presses and the field
// itself drops the forbidden ones.
void TestRegistroInterne::nomeSenzaCaratteriVietati()
{
    apriSalvata(2);
    aggiungi(origine(QStringLiteral("Contratto.pdf")));
    auto *nome = m_f->controllo<QLineEdit>("txtNomeFile");
    nome->clear();
    // Nine forbidden characters stand between ten letters, and only the ten letters are left.
    QTest::keyClicks(nome, QStringLiteral("a\"b*c/d:e<f>g?h\\i|j"));
    QCOMPARE(nome->text(), QStringLiteral("abcdefghij"));
}

// With the tick set, the stored copy is opened, not the source: the source may be deleted by the
// answer given just before.
void TestRegistroInterne::apriFileAllaConferma()
{
    apriSalvata(2);
    aggiungi(origine(QStringLiteral("Contratto.pdf")));
    m_f->controllo<QCheckBox>("chkApri")->setChecked(true);
    m_a->messaggi.rispondi({tqSistema::vbNo});
    conferma();
    // Opened once stored and committed, after the question.
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(m_a->cartellaAllegati(42) + QStringLiteral("Contratto.pdf"))});
    // The first 0 belongs to the question, the second to the opening; both come with no
    // transaction left open.
    QCOMPARE(m_livelli, (QList<int>{0, 0}));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QVERIFY(m_f->finestra()->findChild<QLabel *>(QStringLiteral("etcLabel54"))->isHidden());
}

void TestRegistroInterne::allegatoNonSalvato()
{
    // The database refuses the row: the failure is told, the grid keeps no row
    // (and so no Id of the insert rolled back), nothing is copied.
    m_a->guasto(QStringLiteral("CatalogoAllegati"));
    // The table has been made to fail before the card opens, so the error comes at the insert and
    // not while the form is being filled.
    apriSalvata(2);
    aggiungi(origine(QStringLiteral("Contratto.pdf")));
    // No answer is queued: after a failed insert the question about deleting the source must not
    // come, as the source would be the only copy.
    conferma();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")));
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(griglia("grdInput2")->Righe(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QVERIFY(!QDir(m_a->cartellaAllegati(42)).exists() || file(m_a->cartellaAllegati(42)).isEmpty());
    // The error is told at level 0, so the transaction has been closed before the message waits
    // for the user.
    QCOMPARE(m_livelli, QList<int>{0});
}

void TestRegistroInterne::eliminaAllegatoSalvato()
{
    AziendaFE::Allegato r;
    r.IDFatturaElettronica = m_id;
    m_a->allegato(r);
    // The same structure is stored twice, the first time with its default name "Contratto", so two
    // rows and two files share one folder.
    r.NomeFile = QStringLiteral("Offerta");
    m_a->allegato(r);
    const QString cartella = m_a->cartellaAllegati(42);
    apriSalvata(2);
    GrigliaRighe *g = griglia("grdInput2");
    QCOMPARE(g->Righe(), 2);
    // Grid rows count from 1, so this picks "Contratto", the name the question must then show.
    g->RigaCorrente(1);
    // No keeps everything.
    m_a->messaggi.rispondi({tqSistema::vbNo});
    // Deleting always asks first, and the No must leave grid and table as they are.
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Confermi l'eliminazione dell'allegato \r\nContratto?"));
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 2);
    // Yes: the row, its file; the folder stays while it holds the other file.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(g->Righe(), 1);
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFile")), QStringLiteral("Offerta"));
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    QCOMPARE(file(cartella), QStringList{QStringLiteral("Offerta.pdf")});
    // The last one takes the emptied folder with it.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    // No row is chosen again here: after a deletion the row that is left is expected to be the
    // current one.
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(g->Righe(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 0);
    QVERIFY(!QDir(cartella).exists());
    QVERIFY(m_f->finestra()->findChild<QLabel *>(QStringLiteral("etcLabel69"))->isHidden());
}

void TestRegistroInterne::eliminaAllegatoNonSalvato()
{
    // A file of the customer's folder named as the grid row stays: a row never stored names no file.
    AziendaFE::Allegato r;
    // Tied to no e-invoice, so the new card doesn't list it, though its file is already in the
    // customer's folder.
    r.IDFatturaElettronica = 0;
    m_a->allegato(r);
    apriNuova(2);
    aggiungi(origine(QStringLiteral("Contratto.pdf")));
    // The proposed name "Contratto" is already taken in the folder and would be refused, so the
    // row needs another one.
    m_f->controllo<QLineEdit>("txtNomeFile")->setText(QStringLiteral("Altro"));
    conferma();
    GrigliaRighe *g = griglia("grdInput2");
    QCOMPARE(g->Righe(), 1);
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(g->Righe(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati")), 1);
    // The deletion only took the row out of the grid; the stored row and its file are both still
    // there.
    QCOMPARE(file(m_a->cartellaAllegati(42)), QStringList{QStringLiteral("Contratto.pdf")});
}

// Both ways to open a row are tried on an e-invoice still open to change and on a stored one, so
// neither can get round the rule.
void TestRegistroInterne::apriRigaAllegato_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<bool>("invio"); // Enter, else a double click
    QTest::newRow("nuova, doppio clic") << true << false;
    QTest::newRow("nuova, invio") << true << true;
    QTest::newRow("salvata, doppio clic") << false << false;
    QTest::newRow("salvata, invio") << false << true;
}

void TestRegistroInterne::apriRigaAllegato()
{
    QFETCH(bool, nuova);
    QFETCH(bool, invio);
    if (nuova) {
        apriNuova(2);
        aggiungi(origine(QStringLiteral("Contratto.pdf")));
        m_f->controllo<QLineEdit>("txtDescrizioneFile")->setText(QStringLiteral("Contratto di servizio"));
        conferma();
    } else {
        // The row is stored before the card opens, so the grid loads it from the table instead of
        // receiving it from the inner card.
        AziendaFE::Allegato r;
        r.IDFatturaElettronica = m_id;
        m_a->allegato(r);
        apriSalvata(2);
    }
    GrigliaRighe *g = griglia("grdInput2");
    QCOMPARE(g->Righe(), 1);
    g->RigaCorrente(1);
    if (invio) {
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Return);
    } else {
        // Item views take mouse events on their viewport, not on the widget. The model counts from
        // 0, so index (0, 0) is the grid's row 1.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    }
    // Only a card that may change opens the row.
    QCOMPARE(schedaInternaAperta(), nuova);
    if (nuova) {
        auto *nome = m_f->controllo<QLineEdit>("txtNomeFile");
        QCOMPARE(nome->text(), QStringLiteral("Contratto"));
        // When a row is reopened its file is settled: the name is locked and the browse button
        // hidden, while the description comes back as typed.
        QVERIFY(!nome->isEnabled());
        QCOMPARE(m_f->controllo<QLineEdit>("txtDescrizioneFile")->text(), QStringLiteral("Contratto di servizio"));
        QCOMPARE(m_f->finestra()->findChild<QLabel *>(QStringLiteral("etcLabel68"))->text(),
                 QStringLiteral("Nome file completo: Contratto.pdf"));
        QVERIFY(m_f->controllo<QPushButton>("cmdSfoglia")->isHidden());
        QVERIFY(m_f->controllo<QCheckBox>("chkApri")->isHidden());
    }
    // The new e-invoice asked for a file once, when the row was added. Reopening the row must not
    // ask again.
    QCOMPARE(m_filtri.size(), nuova ? 1 : 0);
}

// ---- Notifications ----------------------------------------------------------------------------

void TestRegistroInterne::notificaRifiutata_data()
{
    // A valid name is the e-invoice's name, a known type and a progressive joined by underscores,
    // as in IT01234567897_0000A_RC_001.xml. Each row below breaks one part of that or repeats a
    // notification already there.
    QTest::addColumn<QString>("nome"); // "" the dialog cancelled
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("annullato") << ""
                               << "Nessun file selezionato!";
    // This is the e-invoice's own file name: it has neither type nor progressive, so it is refused
    // for its shape.
    QTest::newRow("un solo _") << "IT01234567897_0000A.xml"
                               << "Nome file non conforme alle specifiche tecniche";
    QTest::newRow("tipo sconosciuto") << "IT01234567897_0000A_XX_001.xml"
                                      << "Nome file non conforme alle specifiche tecniche";
    QTest::newRow("altra fattura") << "IT01234567897_0000B_RC_001.xml"
                                   << "File Notifica non corrispondente con la Fattura selezionata!";
    // The part naming the e-invoice is compared with case, so a lower-case "it" counts as another
    // invoice.
    QTest::newRow("maiuscole diverse") << "it01234567897_0000A_RC_001.xml"
                                       << "File Notifica non corrispondente con la Fattura selezionata!";
    // It differs from the stored notification only in the extension's case, and that is enough to
    // count as already present. Unlike the invoice name, this check ignores case.
    QTest::newRow("già presente") << "IT01234567897_0000A_RC_001.XML"
                                  << "File già esistente. Impossibile continuare.";
}

void TestRegistroInterne::notificaRifiutata()
{
    QFETCH(QString, nome);
    QFETCH(QString, messaggio);
    // One receipt is stored beforehand with the default values, so the last case has something to
    // collide with. For the same reason the grid and the table are expected to hold 1 row, not 0.
    AziendaFE::Notifica n;
    n.IDFatturaElettronica = m_id;
    m_a->notifica(n);
    apriSalvata(1);
    aggiungi(nome.isEmpty() ? QString() : origine(nome));
    QCOMPARE(m_filtri, QStringList{NomeFattura + QStringLiteral("*.xml|") + NomeFattura + QStringLiteral("*.xml")});
    conferma();
    QVERIFY(schedaInternaAperta());
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(griglia("grdInput1")->Righe(), 1);
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), 1);
    // A refused file must not touch the rejection mark either.
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
}

void TestRegistroInterne::notificaPresaInCarico_data()
{
    QTest::addColumn<QString>("tipo");
    // Both signs multiply the invoice's Id: 1 is an e-invoice that stands, -1 one marked as
    // rejected, before and after the notification.
    QTest::addColumn<int>("segnoPrima");
    QTest::addColumn<int>("segnoDopo");
    QTest::newRow("NS") << "NS" << 1 << -1;
    // RC and MC show that the invoice got through, so they turn a rejected mark back to positive.
    QTest::newRow("RC su scartata") << "RC" << -1 << 1;
    QTest::newRow("MC su scartata") << "MC" << -1 << 1;
    QTest::newRow("RC") << "RC" << 1 << 1;
    // These types say nothing about rejection. Starting from -1 shows that they leave the mark
    // alone; starting from 1 would not tell that apart from setting it positive.
    for (const char *t : {"NE", "MT", "EC", "SE", "DT", "AT"})
        QTest::newRow(t) << t << -1 << -1;
}

void TestRegistroInterne::notificaPresaInCarico()
{
    QFETCH(QString, tipo);
    QFETCH(int, segnoPrima);
    QFETCH(int, segnoDopo);
    // The starting mark is written straight to the table and before the card opens, so the window
    // loads it as it would find it.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"), m_a->idFattura * segnoPrima,
                  QStringLiteral("ID = ?"), {m_id});
    frmFatturaElettronica *w = apriSalvata(1);
    const QString nome = QStringLiteral("%1_%2_004.xml").arg(NomeFattura, tipo);
    aggiungi(origine(nome));
    // The field shows the bare file name, not the path the dialog returned.
    QCOMPARE(m_f->controllo<QLineEdit>("txtNotificaFile")->text(), nome);
    conferma();
    QVERIFY(!schedaInternaAperta());
    QCOMPARE(idFatturaEmessa(), m_a->idFattura * segnoDopo);
    // Only a rejection is told to the user; the other types are taken in without a message.
    QCOMPARE(m_a->messaggi.testi(), tipo == QLatin1String("NS") ? QStringList{Scartata} : QStringList{});
    if (tipo == QLatin1String("NS")) {
        QCOMPARE(m_a->messaggi.ultima().stile, 64);
        QCOMPARE(m_livelli, QList<int>{0});
    }
    const auto riga = m_a->leggiRiga(QStringLiteral("Notifiche"), QStringLiteral("NomeFile = ?"), {nome});
    QCOMPARE(riga.value(QStringLiteral("Tipo")).toString(), tipo);
    // Type and progressive both come from the file name: in IT01234567897_0000A_NS_004.xml they
    // are "NS" and "004". The progressive stays text, so its leading zeros are kept.
    QCOMPARE(riga.value(QStringLiteral("Progressivo")).toString(), QStringLiteral("004"));
    QCOMPARE(riga.value(QStringLiteral("IDFatturaElettronica")).toInt(), m_id);
    // The file is copied under its own name to the folder of the e-invoices, not to the customer's
    // attachments.
    QVERIFY(QFile::exists(m_a->cartellaFE() + nome));
    GrigliaRighe *g = griglia("grdInput1");
    QCOMPARE(g->Righe(), 1);
    QCOMPARE(g->TestoCella(1, QStringLiteral("Progressivo")), QStringLiteral("004"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("IDNotifica")), riga.value(QStringLiteral("ID")).toString());
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFile")), nome);
    // With a notification the e-invoice can no longer change.
    QVERIFY(!w->Modificabile());
    QVERIFY(!w->findChild<QLabel *>(QStringLiteral("etcLabel42"))->isHidden());
    QVERIFY(w->findChild<QLabel *>(QStringLiteral("etcLabel40"))->isVisibleTo(w));
}

// A second rejection must set the mark to negative, not flip it: negating the Id again would make
// it positive and hide the rejection.
void TestRegistroInterne::secondoScarto()
{
    apriSalvata(1);
    for (const char *p : {"001", "002"}) {
        aggiungi(origine(QStringLiteral("%1_NS_%2.xml").arg(NomeFattura, QLatin1String(p))));
        conferma();
        QCOMPARE(idFatturaEmessa(), -m_a->idFattura);
    }
    QCOMPARE(m_a->messaggi.testi(), (QStringList{Scartata, Scartata}));
    QCOMPARE(griglia("grdInput1")->Righe(), 2);
}

void TestRegistroInterne::notificaCartellaConNS()
{
    // A delivery receipt kept in a folder whose name holds "_NS_" is no rejection.
    apriSalvata(1);
    // The type has to be read from the file name alone. Looking for "_NS_" in the whole path would
    // mark this e-invoice as rejected.
    aggiungi(origine(QStringLiteral("x_NS_y/%1_RC_001.xml").arg(NomeFattura)));
    conferma();
    QVERIFY(!schedaInternaAperta());
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche"), QStringLiteral("Tipo = 'RC'")), 1);
}

void TestRegistroInterne::notificaSostituisceFile()
{
    // A file left in the folder with no row in Notifiche doesn't block the notification: it is
    // overwritten. Only a notification already recorded counts as existing, as in
    // notificaRifiutata().
    const QString nome = NomeFattura + QStringLiteral("_MT_001.xml");
    QDir().mkpath(m_a->cartellaFE());
    QFile vecchio(m_a->cartellaFE() + nome);
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchio");
    vecchio.close();
    apriSalvata(1);
    // The content differs from the old file's, so reading it back shows which of the two is there.
    aggiungi(origine(nome, "<FileMetadati/>"));
    conferma();
    QFile f(m_a->cartellaFE() + nome);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<FileMetadati/>"));
}

void TestRegistroInterne::notificaNonSalvata()
{
    // The database refuses the row: told, the grid keeps no row, no file, no mark.
    m_a->guasto(QStringLiteral("Notifiche"));
    apriSalvata(1);
    // An NS is chosen because it would also change the mark: the failed insert must hold back the
    // mark and the copy together.
    const QString nome = NomeFattura + QStringLiteral("_NS_001.xml");
    aggiungi(origine(nome));
    conferma();
    // Just one message, the error. The rejection notice must not follow, since nothing was
    // recorded.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")));
    QCOMPARE(griglia("grdInput1")->Righe(), 0);
    QCOMPARE(idFatturaEmessa(), m_a->idFattura);
    QVERIFY(!QFile::exists(m_a->cartellaFE() + nome));
    QCOMPARE(m_livelli, QList<int>{0});
}

void TestRegistroInterne::eliminaNotifica_data()
{
    QTest::addColumn<bool>("consegna");
    QTest::addColumn<int>("segnoDopo");
    // With a receipt still there once the NS is gone, the e-invoice counts as delivered and its
    // mark turns positive. Without one nothing proves delivery, so the mark stays negative.
    QTest::newRow("con RC") << true << 1;
    QTest::newRow("senza RC") << false << -1;
}

void TestRegistroInterne::eliminaNotifica()
{
    QFETCH(bool, consegna);
    QFETCH(int, segnoDopo);
    // The e-invoice starts as rejected, as it would be after the NS stored below had been taken
    // in.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa"), -m_a->idFattura,
                  QStringLiteral("ID = ?"), {m_id});
    AziendaFE::Notifica n;
    n.IDFatturaElettronica = m_id;
    // The receipt is stored with the structure's default values; the same structure is then
    // changed into the NS, which is why the NS ends up last.
    if (consegna)
        m_a->notifica(n);
    n.NomeFile = NomeFattura + QStringLiteral("_NS_002.xml");
    n.Tipo = QStringLiteral("NS");
    n.Progressivo = QStringLiteral("002");
    m_a->notifica(n);
    apriSalvata(1);
    GrigliaRighe *g = griglia("grdInput1");
    QCOMPARE(g->Righe(), consegna ? 2 : 1);
    // The last row is the NS in both cases: row 2 with the receipt, row 1 without it.
    g->RigaCorrente(g->Righe());
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.ultima().testo,
             QStringLiteral("Confermi l'eliminazione della notifica\r\n002 - Notifica di scarto?"));
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche")), consegna ? 2 : 1);
    // The same click again, now confirmed: it removes the row, the file and, if a receipt is left,
    // the rejection mark.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->frame()->cmdGrid_Click(2);
    QCOMPARE(g->Righe(), consegna ? 1 : 0);
    QCOMPARE(m_a->conteggio(QStringLiteral("Notifiche"), QStringLiteral("Tipo = 'NS'")), 0);
    QVERIFY(!QFile::exists(m_a->cartellaFE() + n.NomeFile));
    QCOMPARE(idFatturaEmessa(), m_a->idFattura * segnoDopo);
    // The label is shown only while some notification is left, so it follows whether the receipt
    // was stored.
    QCOMPARE(!m_f->finestra()->findChild<QLabel *>(QStringLiteral("etcLabel42"))->isHidden(), consegna);
}

void TestRegistroInterne::pulsanteOKNotifiche()
{
    apriSalvata(1);
    QPushButton *ok = m_f->frame()->ButtonOK();
    // Either hidden or disabled will do: on the notifications card, OK has nothing to confirm
    // until an inner card is open.
    QVERIFY(!ok->isVisibleTo(m_f->finestra()) || !ok->isEnabled());
    // No file is needed here, since the inner card opens even when the dialog is cancelled.
    aggiungi(QString());
    QVERIFY(ok->isVisibleTo(m_f->finestra()));
    QVERIFY(ok->isEnabled());
    // Chiudi on the inner card, then the grid takes the focus: OK goes again.
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);
    QVERIFY(!schedaInternaAperta());
    // The focus event is built and sent by hand, so the grid's reaction doesn't depend on the
    // window really having the focus.
    QFocusEvent fuoco(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(griglia("grdInput1"), &fuoco);
    QVERIFY(!ok->isVisibleTo(m_f->finestra()));
}

// Follows one invoice through three windows: first save and generation, rejection taken in by
// hand, and the next e-invoice. Each window is built anew, so what it knows comes from what was
// stored.
void TestRegistroInterne::scartoPoiNuovaFattura()
{
    // The program folder as installed: the generation checks the file against the schemas.
    QString programma = m_a->cartelle.programma();
    programma.chop(1);
    QVERIFY(SchemiDiProva::PreparaCartellaProgramma(programma));
    // The invoice has no e-invoice yet: the editor asks for one and the register saves it.
    m_a->db()->Esegui(QStringLiteral("DELETE FROM FattureElettroniche"));
    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura);
    // Kept to compare with the second e-invoice, which must not use the same progressive again.
    const QString primo = w->ProgressivoInvio();
    QVERIFY(!primo.isEmpty());
    m_f->frame()->Conferma();
    // Found through the positive invoice Id, which also shows that a newly saved e-invoice isn't
    // marked as rejected.
    m_id = m_a->valore(QStringLiteral("SELECT ID FROM FattureElettroniche WHERE IDFatturaEmessa = ?"), {m_a->idFattura})
               .toInt();
    QVERIFY(m_id > 0);
    const QString nomeFile =
        m_a->valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID = ?"), {m_id}).toString();
    QVERIFY(QFile::exists(m_a->cartellaFE() + nomeFile));
    QVERIFY2(m_a->messaggi.conteggio() == 1 &&
                 m_a->messaggi.ultima().testo.startsWith(QStringLiteral("File generato con successo")),
             qPrintable(m_a->messaggi.testi().join(QStringLiteral(" | "))));
    // Cleared so that the messages of the first phase don't mix with those of the next.
    m_a->messaggi.azzera();

    // SdI rejects it: the NS is taken in by hand on the stored e-invoice, from the register's list.
    m_f.reset();
    // The old window was dropped in a separate step: assigning directly would build the new one
    // while the old one still existed.
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    m_f->apri();
    m_f->apriScheda(m_id);
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    // chopped(4) takes off ".xml", so a file X.xml gives X_NS_001.xml, the name of a rejection for
    // this very e-invoice.
    aggiungi(origine(nomeFile.chopped(4) + QStringLiteral("_NS_001.xml")));
    conferma();
    QCOMPARE(m_a->messaggi.ultima().testo, Scartata);
    QCOMPARE(idFatturaEmessa(), -m_a->idFattura);

    // The editor starts the invoice's next e-invoice: warned, with a new progressive.
    m_f.reset();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
    w = m_f->apriNuova(m_a->idFattura);
    auto *errore = m_f->controllo<QPlainTextEdit>("txtErrore");
    QVERIFY(errore->isVisibleTo(w));
    // Carriage returns are removed on both sides, because the text edit gives its lines back
    // separated by \n alone.
    QCOMPARE(errore->toPlainText().replace(QLatin1Char('\r'), QString()),
             RegistroFE::TestoInvioScartato().replace(QLatin1Char('\r'), QString()));
    QVERIFY(w->ProgressivoInvio() != primo);
    m_f->frame()->Conferma();
    // The rejected e-invoice stays on record under the negated Id. The new one takes the positive
    // Id, so looking the invoice up by that Id finds only the one that stands.
    QCOMPARE(
        m_a->conteggio(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa = ?"), {-m_a->idFattura}),
        1);
    const auto nuova =
        m_a->leggiRiga(QStringLiteral("FattureElettroniche"), QStringLiteral("IDFatturaEmessa = ?"), {m_a->idFattura});
    // A new Id shows that a second row was added, not the rejected one written over.
    QVERIFY(nuova.value(QStringLiteral("ID")).toInt() != m_id);
    QVERIFY(nuova.value(QStringLiteral("ProgressivoInvio")).toString() != primo);
    QVERIFY(QFile::exists(m_a->cartellaFE() + nuova.value(QStringLiteral("NomeFile")).toString()));
}

// The class is defined in this source file, so the moc output has to be included here too, after
// the namespace is closed.
PROVA_MAIN(TestRegistroInterne)
} // namespace tst_registrointerne

#include "tst_registrointerne.moc"
