/*
 * Puts the shell into a known state for a test and takes it down again. The constructor prepares
 * folders, tables and rights, then swaps entries of the global service table for lambdas that
 * append to one log or return the object's public answer fields, so a test sets its answers,
 * drives the shell and reads the log. Those lambdas point into this object, so the destructor
 * restores the services before it frees its members. ChiudiModaleQuandoAperta has to be called
 * before the code that opens a dialog, because that code blocks in its own event loop.
 */
#include "support/AmbienteShell.h"

#include "database/mDittaInLinea.h"

#include <QPointer>
#include <QTest>

using namespace AziendaDiProva;

AmbienteShell::AmbienteShell()
{
    m_cartelle = std::make_unique<CartelleDiProva>();
    m_servizi = std::make_unique<ServiziFinti>();
    mDittaInLinea::ValoreSessione(QString());
    CreaTabelle(*m_cartelle);
    // A throw from here skips the destructor, but the two unique_ptr members already built are
    // still released.
    if (!ApriTabelle(*m_cartelle))
        throw std::runtime_error("tabelle");
    mDittaInLinea::ImpostaAziendaInLinea(QString());
    RegistroFinestre::Azzera();
    DirittiTutti();
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());

    // Restoring first keeps a replacement left by an earlier test out of the services not
    // overridden below.
    MainModulo::RipristinaServizi();
    MainModulo::ServiziShell &s = MainModulo::Servizi();
    // Capturing this reference by reference binds to the log itself, so the lambdas stay valid
    // after the constructor returns, as long as m_servizi lives.
    QStringList &l = m_servizi->log;
    s.ChiudiProgramma = [&l] { l << QStringLiteral("ChiudiProgramma"); };
    s.LoginUtente = [this, &l] {
        l << QStringLiteral("LoginUtente");
        return login;
    };
    s.SalvaElencoRecenti = [&l] { l << QStringLiteral("SalvaElencoRecenti"); };
    s.AggiornaPannelloUtente = [&l](bool m) { l << QStringLiteral("AggiornaPannelloUtente(%1)").arg(sn(m)); };
    s.ApplicaDirittiUtente = [&l] { l << QStringLiteral("ApplicaDirittiUtente"); };
    s.AccountAttivi = [this] { return accountAttivi; };
    s.Disconnetti = [&l] { l << QStringLiteral("Disconnetti"); };
    s.ImpostaModoLogin = [&l](int m) { l << QStringLiteral("ModoLogin(%1)").arg(m); };
    s.GestioneAccount = [this, &l] {
        l << QStringLiteral("GestioneAccount");
        // Answers are used up in order: with true queued once, the first call gives true and later
        // ones false, so a caller that asks repeatedly comes to an end.
        return gestioneAccount.isEmpty() ? false : gestioneAccount.dequeue();
    };
    s.ChiudiAccesso = [this] { return chiudiAccesso; };
    s.CambiaPassword = [&l] { l << QStringLiteral("CambiaPassword"); };
    s.ConfiguraArchivi = [&l](bool p) { l << QStringLiteral("ConfiguraArchivi(%1)").arg(sn(p)); };
    s.VerificaAggiornamento = [this, &l](const QString &p, const QString &c, const QString &x, bool b) {
        l << QStringLiteral("VerificaAggiornamento(%1,%2,%3,%4)").arg(p, c, x, sn(b));
        return aggiornamento;
    };
    s.AnticipaVerificaAggiornamento = [&l] { l << QStringLiteral("AnticipaVerificaAggiornamento"); };
    s.VerificaLibreriaStampa = [this, &l](bool pdf) {
        l << QStringLiteral("VerificaLibreriaStampa(%1)").arg(sn(pdf));
        return libreriaStampaVecchia;
    };
    s.ImpostaPaginaGuida = [&l](const QString &p) { l << QStringLiteral("PaginaGuida(%1)").arg(p); };
    s.MostraGuida = [&l] { l << QStringLiteral("MostraGuida"); };
    s.CercaMenu = [&l](const QString &t) { l << QStringLiteral("CercaMenu(%1)").arg(t); };
    s.RipristinaCopiaSicurezza = [&l] { l << QStringLiteral("RipristinaCopiaSicurezza"); };
    s.TracciatoPostelAlternativo = [this] { return postelAlternativo; };
    s.RicercaElenco = [this, &l](QWidget *w, qint32 ordine, QObject *, QObject *) {
        l << QStringLiteral("Ricerca(%1,%2)").arg(w->objectName()).arg(ordine);
        ricerche.append({w->objectName(), ordine});
        if (dentroRicerca) {
            // The callback is moved out and cleared before it runs, so a lookup started from
            // within it does not call it again.
            auto f = std::move(dentroRicerca);
            dentroRicerca = nullptr;
            f();
        }
        // The fake lookup owns the window it is given; its name and option were recorded above,
        // before this deletion.
        delete w;
        return idRicerca;
    };
    s.ApriCollegamento = [&l](const QUrl &u) {
        l << QStringLiteral("ApriCollegamento(%1)").arg(u.toString());
        return true;
    };
    m_servizi->azzera();
}

AmbienteShell::~AmbienteShell()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() != QStringLiteral("frmMain"))
            delete w;
    // The replaced services capture this and the log, so they go before m_servizi is freed.
    MainModulo::RipristinaServizi();
    RegistroFinestre::Azzera();
    try {
        mDittaInLinea::ChiudiAzienda(true, false);
    } catch (...) {
    }
    ChiudiTutto();
    m_servizi.reset();
    m_cartelle.reset();
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray());
}

void AmbienteShell::DirittiTutti(const QHash<int, quint8> &eccezioni)
{
    // Positions count from 1, so a key must lie between 1 and 254: the exception {3, 0x80} changes
    // d[2].
    QByteArray d(254, char(0xF8));
    for (auto it = eccezioni.cbegin(); it != eccezioni.cend(); ++it)
        d[it.key() - 1] = char(it.value());
    tqGestioneAccessoMenu::ImpostaDirittiUtente(d);
}

void AmbienteShell::ApriAzienda(const QString &codice, const QString &nome, bool secondaNumerazione)
{
    Riga studio{{QStringLiteral("Sigla"), codice},
                {QStringLiteral("Denominazione"), nome},
                {QStringLiteral("DescrizioneDocumento"), QStringLiteral("Parcella")},
                {QStringLiteral("DescrizioneDocumentoNC"), QStringLiteral("Nota di credito")},
                {QStringLiteral("DescrizioneDocumentoPF"), QStringLiteral("Avviso di parcella")}};
    Riga fe{{QStringLiteral("FlagSezionale"), secondaNumerazione ? 1 : 0}};
    if (!CreaAzienda(codice, studio, fe))
        throw std::runtime_error("azienda");
    mDittaInLinea::ImpostaAziendaInLinea(codice);
    mDittaInLinea::ApriAzienda(true);
    m_servizi->azzera();
}

namespace {
// Looks for a modal window every 10 ms; once the attempts are used up it gives up without an
// error. The 500 passed below allow about five seconds.
void chiudiModale(std::function<void(QWidget *)> prima, int tentativi)
{
    QTimer::singleShot(10, [prima, tentativi] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m) {
            if (tentativi > 0)
                chiudiModale(prima, tentativi - 1);
            return;
        }
        if (prima)
            prima(m);
        // The window is closed after the callback, so the callback must not delete it.
        m->close();
    });
}
} // namespace

void AmbienteShell::ChiudiModaleQuandoAperta(std::function<void(QWidget *)> prima)
{
    chiudiModale(std::move(prima), 500);
}
