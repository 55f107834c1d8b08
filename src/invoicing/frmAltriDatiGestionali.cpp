/*
 * Edits a few supplementary values of one invoice line in a modal dialog. Values go from the
 * public members to the boxes when the dialog is shown, and come back only through Conferma or
 * cmdReset_Click. Boxes are read and written through cDato descriptors, which carry the caption,
 * input type and limits that the checks and messages rely on. Conferma writes the members after
 * its last check, so a refusal leaves them as they were and the dialog open. Both a confirmation
 * and a reset end with Accepted, so that result alone does not tell the caller that the block has
 * content.
 */
#include "invoicing/frmAltriDatiGestionali.h"

#include "common/DateItaliane.h"
#include "common/tqSistema.h"
#include "framework/cDato.h"
#include "platform/GuardiaEventi.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One mode for every button handler of the dialog, so a click is guarded in the same way whichever
// button it comes from.
const GuardiaEventi::Modo ModoGestori{QStringLiteral("Errore")};

// Ties a new descriptor to its box. The caller owns the descriptor, while the box stays a child of
// the dialog. A length of 0 sets no maximum at all, which is what the date field asks for.
std::unique_ptr<cDato> descrittore(QLineEdit *casella, const QString &etichetta, qint32 tipo, qint32 lunghezza)
{
    auto d = std::make_unique<cDato>();
    d->ControlloAssociato(casella);
    d->Etichetta(etichetta);
    d->TipoInput(tipo);
    if (lunghezza > 0)
        d->LunghezzaMassima(lunghezza);
    return d;
}

} // namespace

frmAltriDatiGestionali::frmAltriDatiGestionali(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmAltriDatiGestionali"));
    setWindowTitle(QStringLiteral("Altri Dati Gestionali"));
    setModal(true);

    auto *colonna = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Altri Dati Gestionali"), this);
    titolo->setObjectName(QStringLiteral("etcLabel5"));
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    m_etcDescrizione = new QLabel(this);
    m_etcDescrizione->setObjectName(QStringLiteral("etcLabel4"));
    m_etcDescrizione->setAlignment(Qt::AlignCenter);
    m_etcDescrizione->setWordWrap(true);
    auto *nota = new QLabel(
        QStringLiteral("È possibile inserire, ove richiesto, informazioni supplementari alla riga di fattura:"), this);
    nota->setObjectName(QStringLiteral("etcLabel6"));
    nota->setWordWrap(true);
    colonna->addWidget(titolo);
    colonna->addWidget(m_etcDescrizione);
    colonna->addWidget(nota);

    // Each box gets the dialog as parent, so Qt deletes it and the raw member pointers need no
    // cleanup.
    auto casella = [this](const char *nome, Qt::Alignment allineamento) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setAlignment(allineamento | Qt::AlignVCenter);
        return c;
    };
    m_txtTipoDato = casella("txtTipoDato", Qt::AlignLeft);
    m_txtRiferimentoTesto = casella("txtRiferimentoTesto", Qt::AlignLeft);
    m_txtRiferimentoNumero = casella("txtRiferimentoNumero", Qt::AlignRight);
    m_txtRiferimentoData = casella("txtRiferimentoData", Qt::AlignHCenter);
    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Tipo Dato"), m_txtTipoDato);
    campi->addRow(QStringLiteral("Riferimento Testo"), m_txtRiferimentoTesto);
    campi->addRow(QStringLiteral("Riferimento Numero"), m_txtRiferimentoNumero);
    campi->addRow(QStringLiteral("Riferimento Data"), m_txtRiferimentoData);
    colonna->addLayout(campi);

    m_tipoDato = descrittore(m_txtTipoDato, QStringLiteral("Tipo Dato"), cDato::InputTesto, 10);
    m_riferimentoTesto = descrittore(m_txtRiferimentoTesto, QStringLiteral("Riferimento Testo"), cDato::InputTesto, 50);
    m_riferimentoNumero =
        descrittore(m_txtRiferimentoNumero, QStringLiteral("Riferimento Numero"), cDato::InputDecimale, 12);
    m_riferimentoNumero->Decimali(2);
    // Written with its two decimals the maximum, 99999999,00, takes 11 characters and so fits in
    // the length of 12 given above.
    m_riferimentoNumero->ValoreMassimo(99999999);
    m_riferimentoData = descrittore(m_txtRiferimentoData, QStringLiteral("Riferimento Data"), cDato::InputData, 0);

    auto *riga = new QHBoxLayout;
    auto *cmdReset = new QPushButton(QStringLiteral("&Elimina"), this);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a box
    // would then press one. This button comes first, so without this line Enter could empty the
    // data instead of confirming them.
    cmdReset->setAutoDefault(false);
    riga->addWidget(cmdReset);
    riga->addStretch();
    // The button strip: its apply, print and delete buttons are not there;
    // button 0 confirms, button 1 leaves.
    auto *striscia = new QWidget(this);
    striscia->setObjectName(QStringLiteral("TQButton1"));
    // A plain child widget does not paint its palette's Window colour by itself; without this the
    // white set below would not show.
    striscia->setAutoFillBackground(true);
    QPalette bianco = striscia->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    striscia->setPalette(bianco);
    auto *rigaStriscia = new QHBoxLayout(striscia);
    const QString testi[] = {QStringLiteral("&OK"), QStringLiteral("&Annulla")};
    for (int i = 0; i < 2; ++i) {
        auto *p = new QPushButton(testi[i], striscia);
        p->setObjectName(QStringLiteral("TQButton1_%1").arg(i));
        p->setAutoDefault(false);
        rigaStriscia->addWidget(p);
        // Appended in loop order, so the position in the list is the button index that
        // PulsanteStriscia and TQButton1_Click use.
        m_pulsanti << p;
        // The slot keeps its own copy of i, because the loop variable no longer exists when the
        // click arrives.
        connect(p, &QPushButton::clicked, this,
                [this, i] { GuardiaEventi::Esegui([&] { TQButton1_Click(i); }, ModoGestori); });
    }
    riga->addWidget(striscia);
    colonna->addLayout(riga);
    connect(cmdReset, &QPushButton::clicked, this,
            [this] { GuardiaEventi::Esegui([this] { cmdReset_Click(); }, ModoGestori); });
}

// Defined here because the header only forward-declares cDato, and unique_ptr needs the complete
// type to delete it. The descriptors go before the boxes, which the base class deletes afterwards.
frmAltriDatiGestionali::~frmAltriDatiGestionali() = default;

QPushButton *frmAltriDatiGestionali::PulsanteStriscia(int i) const
{
    // An index outside the strip gives a null pointer, not an out-of-range access.
    return m_pulsanti.value(i);
}

// The boxes are filled here and not in the constructor because the caller sets the members in
// between. A dialog shown again starts from the members' current values, not from what was last
// typed.
void frmAltriDatiGestionali::showEvent(QShowEvent *evento)
{
    m_etcDescrizione->setText(cDescrizione);
    (void)m_tipoDato->Valore(cTipoDato);
    (void)m_riferimentoTesto->Valore(cRiferimentoTesto);
    (void)m_riferimentoNumero->Valore(QVariant::fromValue(nRiferimentoNumero));
    (void)m_riferimentoData->Valore(cRiferimentoData);
    QDialog::showEvent(evento);
    m_txtTipoDato->setFocus(Qt::OtherFocusReason);
}

// Checks the boxes and, only if all checks pass, copies them to the members. Each refusal with a
// message of its own also moves the focus to the box to correct.
bool frmAltriDatiGestionali::Conferma()
{
    const QString titolo = windowTitle();
    const QString tipo = m_tipoDato->Valore().toString();
    if (tipo.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il campo ") + m_tipoDato->Etichetta() + QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, titolo);
        m_txtTipoDato->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Compared without outer spaces and without regard to case, so " INTENTO " is refused as well.
    if (tipo.trimmed().toLower() == QLatin1String("intento")) {
        tqSistema::Messaggio(
            QStringLiteral("La Dichiarazione di Intento viene gestita automaticamente dal programma.\n"
                           "Le informazioni vanno inserite nella Scheda Opzioni Fatturazione del menù Modifica -> "
                           "Rubrica Clienti."),
            tqSistema::vbInformation, titolo);
        m_txtTipoDato->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const QString testo = m_riferimentoTesto->Valore().toString();
    const Currency numero = Currency::daVariant(m_riferimentoNumero->Valore());
    const QString giorno = m_riferimentoData->Valore().toString().trimmed();
    // A number of 0 counts as not given: 0 with no text and no date is refused, while 5,00 alone
    // is enough.
    if (testo.isEmpty() && numero == Currency() && giorno.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Almeno uno fra i campi ") + m_riferimentoTesto->Etichetta() +
                                 QStringLiteral(", ") + m_riferimentoNumero->Etichetta() + QStringLiteral(" e ") +
                                 m_riferimentoData->Etichetta() + QStringLiteral(" è obbligatorio!"),
                             tqSistema::vbCritical, titolo);
        m_txtRiferimentoTesto->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A number or a date that the boxes cannot read is their descriptors' to refuse.
    if (!m_riferimentoNumero->ValidaDato() || !m_riferimentoData->ValidaDato())
        return false;
    // No member is written above this point, so returning false never leaves the caller with a
    // half-updated block.
    cTipoDato = tipo;
    cRiferimentoTesto = testo;
    nRiferimentoNumero = numero;
    const QDate letta = DateItaliane::LeggiData(giorno);
    // The date is rewritten in one fixed form, so 5 March 2024 is stored as "05/03/2024" however
    // it was typed; a text that gives no valid date is stored as empty.
    cRiferimentoData = letta.isValid() ? letta.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return true;
}

void frmAltriDatiGestionali::TQButton1_Click(int indice)
{
    // Conferma runs for button 0 alone; the other button leaves without any check, even with
    // invalid boxes.
    if (indice == 0 && !Conferma())
        return;
    hide();
    done(indice == 0 ? QDialog::Accepted : QDialog::Rejected);
}

// Clears the members as well as the boxes, since outside Conferma nothing else writes them. It
// skips the mandatory-field checks and ends with Accepted, so a caller that takes the members back
// on that result receives the empty block.
void frmAltriDatiGestionali::cmdReset_Click()
{
    (void)m_tipoDato->Valore(QString());
    (void)m_riferimentoTesto->Valore(QString());
    (void)m_riferimentoNumero->Valore(QVariant::fromValue(Currency()));
    (void)m_riferimentoData->Valore(QString());
    cTipoDato.clear();
    cRiferimentoTesto.clear();
    nRiferimentoNumero = Currency();
    cRiferimentoData.clear();
    done(QDialog::Accepted);
}

void frmAltriDatiGestionali::keyPressEvent(QKeyEvent *evento)
{
    // Esc closes with Rejected and touches no member; every other key keeps QDialog's own
    // handling.
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(evento);
}
