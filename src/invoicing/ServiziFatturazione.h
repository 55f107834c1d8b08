#pragma once

#include "common/Currency.h"
#include "platform/PostaElettronica.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

// What the invoice editor needs of the subsystems built after it: the
// document layouts and the amount in words (printing), the mail window, the
// collection dialog, the register of issued e-invoices and the list of the
// received reverse-charge e-invoices. Each service is a replaceable function;
// the subsystem that provides it installs its own at start-up, and tests
// install fakes. Until then a stand-in does the least that keeps the editor
// usable: a print or a mail says that it is not yet available and writes
// nothing, the amount in words is empty, the collection dialog collects
// nothing, the register opens on nothing.
namespace ServiziFatturazione {

// One issued document (or pro-forma) to print in a document layout.
struct StampaDocumento
{
    qint32 nID = 0;
    bool lEmesso = true; // an issued document (false: a pro-forma)
    int nNonUsato = 1;   // handed on as the callers give it; the layouts do not read it
    // True: no preview; the layout writes the file CartellaTemp + "__ALLEGATO__.pdf".
    bool lPdf = false;
    bool lArchivioDigitale = false;
    bool lInvioEMail = false;
    bool lCartellaConsultazione = false;
    QWidget *proprietario = nullptr; // owner of the print job
    // The document's title as its caller holds it: an editor prints its own
    // document under the title of its series, whatever a command run since
    // has left in the session. nullopt: the session value DescrizioneDocumento
    // (issued) or DescrizioneProForma (pro-forma), which the e-mail and
    // archiving windows set before each document.
    std::optional<QString> cTitolo;
};

// The file a document layout writes with lPdf, in tqVersioni::CartellaTemp.
inline const QString NomeFileAllegato = QStringLiteral("__ALLEGATO__.pdf");

// A message handed to the mail window (frmEMail). Each call carries its own
// message whole: nothing is kept from an earlier call.
struct MessaggioEMail
{
    QString cEmailDestinatario;
    QString cEmailOggetto;
    QString cEmailMessaggio;
    QString cEmailFileAllegato; // "" none
    QString cEmailCCn;          // "" none
    bool lConfermaInvio = true; // the message is shown to the user before it leaves
    QWidget *proprietario = nullptr;
};

// The mail window as a service: the message in, its outcome (sent, handed to
// the mail client, discarded by the user, failed with its reason) back. A
// function that gives nothing back counts as handed over.
class ServizioEMail
{
public:
    using Funzione = std::function<PostaElettronica::Esito(const MessaggioEMail &)>;

    ServizioEMail() = default;
    template <class F>
    requires std::is_invocable_v<F &, const MessaggioEMail &> ServizioEMail(F f) // NOLINT: converts like std::function
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F &, const MessaggioEMail &>>)
            m_f = [f = std::move(f)](const MessaggioEMail &m) mutable {
                f(m);
                return PostaElettronica::Esito::Con(PostaElettronica::EsitoInvio::Consegnato);
            };
        else
            m_f = std::move(f);
    }

    PostaElettronica::Esito operator()(const MessaggioEMail &m) const
    {
        if (!m_f)
            return PostaElettronica::Esito::Con(PostaElettronica::EsitoInvio::Fallito, MotivoNonDisponibile);
        return m_f(m);
    }
    explicit operator bool() const { return bool(m_f); }

    // The reason of the stand-in's failure.
    static inline const QString MotivoNonDisponibile =
        QStringLiteral("Invio E-Mail non ancora disponibile in questa versione.");

private:
    Funzione m_f;
};

// The collection dialog (frmFatturaIncasso) "Incasso Documento": the caller
// fills the amount and the heading's number and date, the dialog fills the rest.
struct DatiIncasso
{
    // In: the total due (its sign kept: between it and 0); out: the amount confirmed.
    Currency nImportoIncasso;
    QString cNumeroDocumento; // the card's number field, for the heading
    QString cDataDocumento;   // the card's date field, for the heading
    QWidget *proprietario = nullptr;
    // Out.
    bool lIncasso = false;   // the user confirmed an amount other than 0
    QString cDataIncasso;    // "dd/mm/yyyy" as typed
    QString cConto;          // account code
    quint8 nTipoIncasso = 0; // 0 Altro, 1 Contanti, 2 Assegno, 3 C/C postale, 4 Bonifico
    QString cTipoIncasso;    // "", " in contanti", " con assegno", " con conto corrente postale", " con bonifico"
};

struct Servizi
{
    // The document layouts: without contributions and withholdings, and with
    // them. Stand-ins: "not yet available", no file.
    std::function<void(const StampaDocumento &)> StampaFatturaStandard;
    std::function<void(const StampaDocumento &)> StampaFatturaRitenute;
    // One of the two, chosen from the document's contribution and withholding
    // amounts: the one choice for every caller that prints one document.
    // Stand-in: "not yet available", no file.
    std::function<void(const StampaDocumento &)> StampaFattura;

    // The amount (plain text with the decimal comma) in Italian words,
    // upper-cased, the cents after "/". Stand-in: "".
    std::function<QString(const QString &cImporto)> ImportoInLettere;

    // The mail window: the outcome comes back to the caller, which shows a
    // failure. Stand-in: failed, "not yet available", nothing sent.
    ServizioEMail EMail;

    // The collection dialog, modal over its owner. Stand-in: no collection
    // (lIncasso stays false), nothing shown.
    std::function<void(DatiIncasso &)> FatturaIncasso;

    // The register of issued e-invoices (frmFatturaElettronica).
    // ApriFatturaElettronica opens it on the e-invoice named by the session
    // value IDVaiFatturaElettronica; true when the register is open
    // afterwards. Default: the command "FatturaElettronica" through the
    // dispatcher, then whether a window of that name is shown.
    std::function<bool()> ApriFatturaElettronica;
    // AggiungiScheda(lSingoloInput) of the register's frame: a new e-invoice
    // of the document named by the session value IDFatturaEmessaElettronica;
    // true when the register opened. The register's folder installs it at
    // start-up; stand-in (tests of this folder): "not yet available", false.
    std::function<bool(bool lSingoloInput)> AggiungiSchedaFatturaElettronica;

    // The list of the received reverse-charge e-invoices not yet processed
    // (frmFEElencoFattureReverse), modal over its owner: the file name (no
    // folder) of the invoice chosen, "" for none. Stand-in: std::nullopt,
    // the list does not exist yet (the caller lets the user pick the file).
    std::function<std::optional<QString>(QWidget *proprietario)> ElencoFattureReverse;
};

// The services in force; the subsystems assign their members at start-up.
Servizi &Attivi();
// Puts every service back to its stand-in (tests).
void Ripristina();

} // namespace ServiziFatturazione
