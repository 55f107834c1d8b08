/*
 * Maps window names to the functions that make them and keeps the one open instance of each name.
 * Mostra first asks an already open window whether it wants to start again, takes the instance
 * from Istanza, then shows it modeless or hands it to MostraModale, which blocks until the window
 * is hidden or destroyed. Two static tables hold the state, one of factories and one of guarded
 * pointers, so a deleted window reads as not open without being taken out of its table.
 */
#include "shell/RegistroFinestre.h"

#include "common/OrdineFinestre.h"
#include "framework/tqMinimize.h"
#include "platform/PulsantiDialogo.h"
#include "shell/Dispatcher.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace RegistroFinestre {

namespace {

// Built at the first call, so a factory can be registered from another file's static initialiser
// whatever the order of initialisation.
QHash<QString, Fabbrica> &fabbriche()
{
    static QHash<QString, Fabbrica> f;
    return f;
}

QHash<QString, QPointer<QWidget>> &aperte()
{
    static QHash<QString, QPointer<QWidget>> a;
    return a;
}

QWidget *crea(const QString &nome, QWidget *proprietario)
{
    const Fabbrica f = fabbriche().value(nome);
    QWidget *w = f ? f(proprietario) : nullptr;
    // Reached when the name has no factory and also when its factory returned null, so callers can
    // use the result without a check.
    if (!w)
        w = new FinestraNonDisponibile(nome, proprietario);
    if (w->objectName().isEmpty())
        w->setObjectName(nome);
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
}

// Ends a local event loop when the watched window is hidden.
class OsservatoreChiusura : public QObject
{
public:
    explicit OsservatoreChiusura(QEventLoop *ciclo) : m_ciclo(ciclo) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Hide arrives for a plain hide() as well as for a close.
        if (e->type() == QEvent::Hide)
            m_ciclo->quit();
        return QObject::eventFilter(o, e);
    }

private:
    QEventLoop *m_ciclo;
};

} // namespace

Fabbrica Registra(const QString &nome, Fabbrica fabbrica)
{
    Fabbrica precedente = fabbriche().value(nome);
    fabbriche().insert(nome, std::move(fabbrica));
    return precedente;
}

bool Registrata(const QString &nome)
{
    return bool(fabbriche().value(nome));
}

QStringList NomiRegistrati()
{
    QStringList nomi = fabbriche().keys();
    nomi.sort();
    return nomi;
}

// Windows still on the screen stay there; Aperta no longer finds them, so the next Istanza makes
// another one.
void Azzera()
{
    fabbriche().clear();
    aperte().clear();
}

QWidget *Aperta(const QString &nome)
{
    const QPointer<QWidget> w = aperte().value(nome);
    return w.data();
}

QWidget *Istanza(const QString &nome, QWidget *proprietario)
{
    if (QWidget *w = Aperta(nome))
        return w;
    QWidget *w = crea(nome, proprietario);
    aperte().insert(nome, w);
    return w;
}

QWidget *NuovaIstanza(const QString &nome, QWidget *proprietario)
{
    return crea(nome, proprietario);
}

void MostraModale(QWidget *finestra)
{
    if (!finestra)
        return;
    // The window it was opened from comes back on top when it closes.
    OrdineFinestre::Ritorno ritorno(OrdineFinestre::Proprietaria());
    QPointer<QWidget> w(finestra);
    // exec() runs its own loop and, with WA_DeleteOnClose set, deletes the dialog before
    // returning, so finestra must not be touched after it.
    if (auto *dialogo = qobject_cast<QDialog *>(finestra)) {
        dialogo->exec();
        return;
    }
    QEventLoop ciclo;
    OsservatoreChiusura osservatore(&ciclo);
    finestra->installEventFilter(&osservatore);
    // A window destroyed while the loop runs must end it too, or the caller would stay blocked.
    QObject::connect(finestra, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    tqMinimize::SenzaPulsanteRiduci(finestra);
    finestra->setWindowModality(Qt::ApplicationModal);
    finestra->show();
    ciclo.exec();
    if (w)
        w->removeEventFilter(&osservatore);
}

QWidget *Mostra(const QString &nome, QWidget *proprietario, bool modale)
{
    // A window asked for again while open may have to start again for what
    // the command set meanwhile: it says so, having closed itself, and a new
    // one takes its place.
    if (QPointer<QWidget> aperta = Aperta(nome)) {
        const int metodo = aperta->metaObject()->indexOfMethod("RichiestaRiapertura()");
        bool chiusa = false;
        // A window closed with WA_DeleteOnClose is deleted later, by the event loop, so its
        // QPointer is not null yet. Without the removal Istanza would hand back the window that
        // has just closed.
        if (metodo >= 0 &&
            QMetaObject::invokeMethod(aperta.data(), "RichiestaRiapertura", Qt::DirectConnection,
                                      Q_RETURN_ARG(bool, chiusa)) &&
            chiusa)
            aperte().remove(nome);
    }
    QPointer<QWidget> w = Istanza(nome, proprietario);
    if (modale) {
        MostraModale(w);
        return w.data();
    }
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    OrdineFinestre::PortaAvanti(w);
    return w.data();
}

} // namespace RegistroFinestre

FinestraNonDisponibile::FinestraNonDisponibile(const QString &nomeFinestra, QWidget *proprietario)
    : QDialog(proprietario), m_nome(nomeFinestra)
{
    // Titled as the menu item the user chose; a window that no item shows by its name.
    QString titolo = MainModulo::DidascaliaFinestra(nomeFinestra);
    // For example, frmRubrica without a menu item is titled "Rubrica".
    if (titolo.isEmpty())
        titolo = nomeFinestra.startsWith(QStringLiteral("frm")) ? nomeFinestra.mid(3) : nomeFinestra;
    setWindowTitle(titolo);

    auto *icona = new QLabel(this);
    icona->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *testo = new QLabel(Testo(), this);
    testo->setObjectName(QStringLiteral("etcTesto"));
    testo->setTextFormat(Qt::PlainText);
    auto *riga = new QHBoxLayout;
    riga->addWidget(icona, 0, Qt::AlignTop);
    riga->addWidget(testo, 1);

    QDialogButtonBox *pulsanti = PulsantiDialogo::CreaChiudi(this);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colonna = new QVBoxLayout(this);
    colonna->addLayout(riga);
    colonna->addWidget(pulsanti);
    setMinimumWidth(420);
}
