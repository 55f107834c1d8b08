/*
 * Takes a line's amount as two typed factors and hands back the factors with their product.
 * Showing the dialog copies the public members into the boxes through their cDato descriptors;
 * Esc, or Enter on the price, goes through chiudi, which reads the boxes back, multiplies and
 * accepts. The flag m_chiusuraAmmessa, shared by showEvent, chiudi and closeEvent, tells a closing
 * by the program from one by the window. The members must be set before the dialog is shown, since
 * showEvent reads them then.
 */
#include "invoicing/frmInputQuantita.h"

#include "common/tqGestioneStringhe.h"
#include "framework/cDato.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

frmInputQuantita::frmInputQuantita(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmInputQuantita"));
    setWindowTitle(QStringLiteral("Quantità"));
    setModal(true);

    auto *griglia = new QGridLayout(this);
    auto *lblQuantita = new QLabel(QStringLiteral("Quantità"), this);
    auto *lblImporto = new QLabel(QStringLiteral("Importo unitario"), this);
    m_txtQuantita = new QLineEdit(this);
    m_txtQuantita->setObjectName(QStringLiteral("txtQuantita"));
    m_txtQuantita->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtImporto = new QLineEdit(this);
    m_txtImporto->setObjectName(QStringLiteral("txtImporto"));
    m_txtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblQuantita->setBuddy(m_txtQuantita);
    lblImporto->setBuddy(m_txtImporto);
    griglia->addWidget(lblQuantita, 0, 0);
    griglia->addWidget(m_txtQuantita, 0, 1);
    griglia->addWidget(lblImporto, 1, 0);
    griglia->addWidget(m_txtImporto, 1, 1);
    setTabOrder(m_txtQuantita, m_txtImporto);

    m_datoQuantita = std::make_unique<cDato>();
    m_datoQuantita->ControlloAssociato(m_txtQuantita);
    m_datoQuantita->Etichetta(QStringLiteral("Quantità"));
    m_datoQuantita->TipoInput(cDato::InputDecimale);
    m_datoQuantita->LunghezzaMassima(12);
    m_datoQuantita->Decimali(2);
    // Enter in the quantity is the descriptor's: it moves on to the unit price.
    m_datoQuantita->PulsanteInvio(true);

    m_datoImporto = std::make_unique<cDato>();
    m_datoImporto->ControlloAssociato(m_txtImporto);
    m_datoImporto->Etichetta(QStringLiteral("Importo unitario"));
    m_datoImporto->TipoInput(cDato::InputDecimale);
    m_datoImporto->LunghezzaMassima(12);
    m_datoImporto->Decimali(4);

    // Qt calls the filter installed last first, so the dialog sees Esc and Enter before a filter
    // put on the boxes earlier.
    m_txtQuantita->installEventFilter(this);
    m_txtImporto->installEventFilter(this);
    setFixedSize(sizeHint());
}

frmInputQuantita::~frmInputQuantita() = default;

void frmInputQuantita::showEvent(QShowEvent *evento)
{
    (void)m_datoQuantita->Valore(QVariant::fromValue(nQuantita));
    (void)m_datoImporto->Valore(QVariant::fromValue(nImpUnitario));
    // A previous chiudi leaves the flag true; without this reset a dialog shown again could be
    // closed from its window.
    m_chiusuraAmmessa = false;
    QDialog::showEvent(evento);
    m_txtQuantita->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first digit typed replaces the old quantity.
    m_txtQuantita->selectAll();
}

bool frmInputQuantita::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && (oggetto == m_txtQuantita || oggetto == m_txtImporto)) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        const bool invio = tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter;
        // Enter in the quantity box is left to pass. Returning true for the other keys keeps them
        // from the box and the dialog, so chiudi runs once.
        if (tasto->key() == Qt::Key_Escape || (invio && oggetto == m_txtImporto)) {
            chiudi();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmInputQuantita::chiudi()
{
    nQuantita = tqGestioneStringhe::ConvertiImporto(m_txtQuantita->text());
    nImpUnitario = tqGestioneStringhe::ConvertiImporto(m_txtImporto->text());
    // A quantity of 2.5 at 0.1234 gives 0.3085.
    nImporto = nQuantita.per(nImpUnitario);
    // Set before accept(), so that a close event raised while closing is let through.
    m_chiusuraAmmessa = true;
    accept();
}

void frmInputQuantita::reject()
{
    // Esc reaches here only outside the boxes: it hands the values back as in a box.
    chiudi();
}

void frmInputQuantita::closeEvent(QCloseEvent *evento)
{
    // Only the program closes it: its own keys, then the caller.
    if (m_chiusuraAmmessa)
        evento->accept();
    else
        evento->ignore();
}
