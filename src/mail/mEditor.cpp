/*
 * Runs one editing session as a blocking call on top of a nested event loop. ApriEditor sets the
 * session flag, shows the palette and the closing window, minimises the main window, launches the
 * editor and waits. The editor's exit, its failure to start and the closing window all end the
 * wait through one shared callback, after which the windows are put back in place. The flag and
 * the window pointers live in function-local statics, so the free functions can reach a session
 * running further down the stack.
 */
#include "mail/mEditor.h"

#include "common/CauseErrori.h"
#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "mail/frmSelezionaMacro.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace mEditor {

namespace {

const QString Titolo = QStringLiteral("Modifica documento");

bool &inModifica()
{
    static bool attivo = false;
    return attivo;
}

// Null means the window of frmMain; the QPointer also turns null by itself if the widget set here
// is destroyed.
QPointer<QWidget> &principaleImpostata()
{
    static QPointer<QWidget> finestra;
    return finestra;
}

QWidget *Principale()
{
    if (principaleImpostata())
        return principaleImpostata();
    return frmMain::Istanza();
}

// The small window that ends the wait: its button, or its close box.
class frmFineModifica : public QWidget
{
public:
    explicit frmFineModifica(std::function<void()> azione)
        : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_fine(std::move(azione))
    {
        setObjectName(QStringLiteral("frmFineModifica"));
        setWindowTitle(Titolo);
        // Keeps the keyboard focus where it is when this window appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto *testo =
            new QLabel(QStringLiteral("Al termine della modifica del documento premere \"Fine modifica\"."), this);
        testo->setObjectName(QStringLiteral("lblFineModifica"));
        testo->setWordWrap(true);
        auto *fine = new QPushButton(QStringLiteral("Fine modifica"), this);
        fine->setObjectName(QStringLiteral("cmdFineModifica"));
        auto *l = new QVBoxLayout(this);
        l->addWidget(testo);
        l->addWidget(fine, 0, Qt::AlignHCenter);
        connect(fine, &QPushButton::clicked, this, [this] { m_fine(); });
    }

    void Termina() { m_fine(); }

protected:
    void closeEvent(QCloseEvent *e) override
    {
        e->accept();
        m_fine();
    }

private:
    std::function<void()> m_fine;
};

// Points to a local of ApriEditor and empties itself when that is destroyed, so FineModifica finds
// nothing between sessions.
QPointer<frmFineModifica> &finestraFineAttiva()
{
    static QPointer<frmFineModifica> finestra;
    return finestra;
}

// Sets the editing flag for one session, whatever way it ends.
struct Sessione
{
    Sessione() { inModifica() = true; }
    ~Sessione() { inModifica() = false; }
    Sessione(const Sessione &) = delete;
    Sessione &operator=(const Sessione &) = delete;
};

} // namespace

std::optional<Comando> ComandoPerFile(const QString &cComando, const QString &cFile)
{
    // Split before the file is put in, so a path with blanks stays one argument: "edit -n
    // --doc=%f" with "/my docs/a.rtf" gives edit, "-n" and "--doc=/my docs/a.rtf".
    QStringList parti = QProcess::splitCommand(cComando);
    if (parti.isEmpty())
        return std::nullopt;
    Comando c;
    c.cProgramma = parti.takeFirst();
    bool conFile = false;
    for (QString &a : parti)
        if (a.contains(QLatin1String("%f"))) {
            a.replace(QLatin1String("%f"), cFile);
            conFile = true;
        }
    if (!conFile)
        parti << cFile;
    c.argomenti = parti;
    return c;
}

bool InModifica()
{
    return inModifica();
}

void FineModifica()
{
    if (frmFineModifica *f = finestraFineAttiva())
        f->Termina();
}

void ImpostaFinestraPrincipale(QWidget *finestra)
{
    principaleImpostata() = finestra;
}

bool ApriEditor(const QString &cNome, const QString &cCartella)
{
    if (inModifica()) {
        tqSistema::Messaggio(MessaggioGiaInModifica, tqSistema::vbExclamation, Titolo);
        return false;
    }
    // Held until the return, so a second call is also refused while the failure message below is
    // open.
    const Sessione sessione;
    const QString file = cCartella + cNome + QStringLiteral(".rtf");

    QEventLoop attesa;
    // Remembers an end that comes before exec(), where quit() alone would have no effect and the
    // wait would hang.
    bool finita = false;
    const auto fine = [&] {
        finita = true;
        attesa.quit();
    };

    auto palette = std::make_unique<frmSelezionaMacro>();
    palette->show();
    frmFineModifica finestraFine(fine);
    finestraFine.show();
    finestraFineAttiva() = &finestraFine;

    QPointer<QWidget> principale = Principale();
    const Qt::WindowStates statoPrincipale = principale ? principale->windowState() : Qt::WindowNoState;
    if (principale)
        principale->showMinimized();

    QString errore;
    const std::optional<Comando> comando =
        ComandoPerFile(Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ImpostazioneEditor), file);
    if (comando) {
        // The editor outlives the wait when the user ends it first.
        auto *editor = new QProcess(qApp);
        QObject::connect(editor, &QProcess::finished, editor, &QObject::deleteLater);
        // With the loop as context the connection goes when ApriEditor returns; an editor still
        // running then cannot call a lambda whose captured locals are gone.
        QObject::connect(editor, &QProcess::finished, &attesa, fine);
        // A failed start emits no finished signal, so this handler must end the wait and delete
        // the process itself; a crash is followed by finished.
        QObject::connect(editor, &QProcess::errorOccurred, &attesa, [&, editor](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            errore = editor->program() + QStringLiteral(": ") + CauseErrori::Processo(e, editor->program());
            editor->deleteLater();
            fine();
        });
        editor->start(comando->cProgramma, comando->argomenti);
    } else if (const auto &apri = MainModulo::Servizi().ApriCollegamento) {
        // Gives no signal when the document is closed: only the closing window or FineModifica
        // ends this wait.
        apri(QUrl::fromLocalFile(file));
    }
    if (!finita)
        attesa.exec();

    finestraFine.hide();
    palette->Scarica();
    palette.reset();
    if (principale) {
        // A maximised window comes back maximised; one already minimised before the session comes
        // back open.
        principale->setWindowState(statoPrincipale & ~Qt::WindowMinimized);
        principale->show();
    }
    if (!errore.isEmpty())
        tqSistema::Messaggio(QStringLiteral("Impossibile avviare l'editor dei documenti:\r\n") + errore,
                             tqSistema::vbExclamation, Titolo);
    return true;
}

} // namespace mEditor
