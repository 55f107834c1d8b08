/*
 * Edits the hub's settings in a modal card and, separately, runs a job again once the user has
 * confirmed the folders it stopped on. The card is filled from HubSdi when it is built; Conferma
 * gathers the fields through Valori and writes them back, closing only if that succeeds. The
 * confirmation loop is static and needs no card: it works on the hub's connection and the marks
 * kept by CartelleScambio.
 */
#include "sdihub/frmImpostazioniHubSdi.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmImpostazioniHubSdi::frmImpostazioniHubSdi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImpostazioniHubSdi"));
    setWindowTitle(QStringLiteral("Impostazioni Hub SDI"));
    auto *layout = new QVBoxLayout(this);
    auto *campi = new QFormLayout();
    layout->addLayout(campi);
    const HubSdi::Impostazioni v = HubSdi::LeggiImpostazioni();
    // Each row holds the address of a member pointer, so the loop below can create the field and
    // store it in its member. A new setting needs a row here and a line in Valori.
    const struct
    {
        QLineEdit **campo;
        const char *nome;
        const char *etichetta;
        QString valore;
    } righe[] = {
        {&txtNodo, "txtNodo", "Nodo intermediario (Partita IVA)", v.nodo},
        {&txtRadiceSdiLocale, "txtRadiceSdiLocale", "Cartella di lavoro SdiLocale", v.radiceSdiLocale},
        {&txtRadiceScambio, "txtRadiceScambio", "Cartella del server di scambio SdI", v.radiceScambio},
        {&txtServerWeb, "txtServerWeb", "Indirizzo del server web", v.serverWeb},
        {&txtHostSdiLocale, "txtHostSdiLocale", "Nome del server SdiLocale", v.hostSdiLocale},
        {&txtHostScambio, "txtHostScambio", "Nome del server di scambio SdI", v.hostScambio},
        {&txtCartellaDeleghe, "txtCartellaDeleghe", "Cartella degli elenchi deleghe", v.cartellaDeleghe},
        {&txtCartellaInvioManuale, "txtCartellaInvioManuale", "Cartella invio manuale", v.cartellaInvioManuale},
        {&txtNomeTrasferimento, "txtNomeTrasferimento", "Nome del trasferimento web", v.nomeTrasferimento},
    };
    for (const auto &r : righe) {
        *r.campo = nuovoCampo(QString::fromLatin1(r.nome));
        (*r.campo)->setText(r.valore);
        campi->addRow(QString::fromUtf8(r.etichetta), *r.campo);
    }
    // Applied after the text is set: QLineEdit cuts what is already there, so a stored node of 13
    // characters would show its first 11.
    txtNodo->setMaxLength(11);
    // Shown only while the field is empty. Valori then returns an empty text, not this name.
    txtNomeTrasferimento->setPlaceholderText(HubSdi::NomeTrasferimentoPredefinito);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdAnnulla"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    // OK goes to Conferma instead of accept, so a refused save can keep the card open.
    connect(pulsanti, &QDialogButtonBox::accepted, this, &frmImpostazioniHubSdi::Conferma);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
}

// Returns once the card is closed. The result of exec isn't needed, since Conferma has already
// saved by then.
void frmImpostazioniHubSdi::Mostra(QWidget *finestra)
{
    frmImpostazioniHubSdi card(finestra);
    card.exec();
}

// Each turn runs corsa from the start, so it may be called several times. With two folders
// unknown, the first run stops, both are asked about and marked, and the second run can go
// through.
bool frmImpostazioniHubSdi::CorsaSuCartelleConfermate(QWidget *finestra, const QList<CartelleScambio::Ruolo> &ruoli,
                                                      const std::function<void()> &corsa)
{
    const QString titolo = finestra ? finestra->windowTitle() : QString();
    for (;;) {
        try {
            corsa();
            return true;
        } catch (const Errore &e) {
            // Rethrown outside the reach of the second try, so the caller gets the original error.
            if (e.Numero() != CartelleScambio::ErroreNonRiconosciuta)
                throw;
            tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, titolo);
        }
        try {
            const auto hub = tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneHub);
            const QList<CartelleScambio::Ruolo> da = CartelleScambio::DaConfermare(hub, ruoli);
            // Without this exit, a run that keeps stopping with nothing left to confirm would loop
            // for ever.
            if (da.isEmpty())
                return false;
            for (const CartelleScambio::Ruolo r : da) {
                // A refusal ends the whole loop, but folders confirmed earlier in it keep their
                // mark.
                if (tqSistema::Messaggio(CartelleScambio::DomandaConferma(r),
                                         tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                         titolo) != tqSistema::vbYes)
                    return false;
                CartelleScambio::Segna(hub, r);
            }
        } catch (const Errore &e) {
            tqSistema::Messaggio(e.Descrizione(), tqSistema::vbCritical, titolo);
            return false;
        }
    }
}

QLineEdit *frmImpostazioniHubSdi::nuovoCampo(const QString &nome)
{
    auto *c = new QLineEdit(this);
    c->setObjectName(nome);
    return c;
}

HubSdi::Impostazioni frmImpostazioniHubSdi::Valori() const
{
    // Designated initializers must follow the order in which Impostazioni declares its fields.
    return {.nodo = txtNodo->text(),
            .radiceSdiLocale = txtRadiceSdiLocale->text(),
            .radiceScambio = txtRadiceScambio->text(),
            .serverWeb = txtServerWeb->text(),
            .hostSdiLocale = txtHostSdiLocale->text(),
            .hostScambio = txtHostScambio->text(),
            .cartellaDeleghe = txtCartellaDeleghe->text(),
            .cartellaInvioManuale = txtCartellaInvioManuale->text(),
            .nomeTrasferimento = txtNomeTrasferimento->text()};
}

void frmImpostazioniHubSdi::Conferma()
{
    try {
        // A refusal arrives as an Errore, which skips accept and leaves the typed values in the
        // card.
        HubSdi::ScriviImpostazioni(Valori());
        accept();
    } catch (const Errore &e) {
        tqSistema::Messaggio(e.Descrizione(), tqSistema::vbExclamation, windowTitle());
        txtNodo->setFocus();
    }
}
