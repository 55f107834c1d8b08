/*
 * Lets the user pick a month from a combo box and keeps the matching archive folder in m_cartella
 * for the derived windows. The combo and m_mesi are filled together in InizializzaInput, so a
 * combo index is also an index into m_mesi. VerificaStruttura then checks the folder chosen and
 * can create its archive.
 */
#include "sdihub/FinestraMeseArchivio.h"

#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqSistema.h"
#include "framework/DefinizioneDato.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

// NumeroDati is the count passed to the base window, so a new field goes before it and gets its
// own row in Definizioni.
enum : quint8 { DatoSeleziona = 0, NumeroDati };

const DefinizioneDato Definizioni[] = {
    {.n = DatoSeleziona, .controllo = "cmbSeleziona", .etichetta = "Mese"},
};

} // namespace

FinestraMeseArchivio::FinestraMeseArchivio(const QString &nome, const QString &didascalia, const QString &voceZero,
                                           QWidget *parent)
    : FinestraRecord({.nome = nome,
                      .didascalia = didascalia,
                      .larghezza = 6600,
                      .altezza = 3600,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent),
      m_voceZero(voceZero)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    cmbSeleziona = new QComboBox(corInput0);
    cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Mese")), 0, 0);
    g->addWidget(cmbSeleziona, 0, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);
    connect(cmbSeleziona, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index 0 and the -1 of an empty combo both give an empty folder; index 3 gives the folder
        // of m_mesi.at(3).
        m_cartella = i > 0 && i < m_mesi.size() ? ArchivioMensileHub::CartellaArchivio(m_mesi.at(i)) : QString();
    });
    CreaFrame();
}

FinestraMeseArchivio::~FinestraMeseArchivio() = default;

void FinestraMeseArchivio::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    m_mesi = ArchivioMensileHub::ElencoMesi(Orologio::Oggi(), m_voceZero);
    // Clearing and refilling the combo would otherwise emit index changes and empty m_cartella on
    // the way.
    const QSignalBlocker blocco(cmbSeleziona);
    cmbSeleziona->clear();
    for (const ArchivioMensileHub::VoceMese &m : std::as_const(m_mesi))
        cmbSeleziona->addItem(m.testo);
}

void FinestraMeseArchivio::SchedaAzzera(DatiScheda &, QString &)
{
    cmbSeleziona->setCurrentIndex(0);
    // Needed besides the line above, since setCurrentIndex emits nothing when the index is already
    // 0.
    m_cartella.clear();
}

ArchivioMensileHub::VoceMese FinestraMeseArchivio::VoceScelta() const
{
    const int i = cmbSeleziona->currentIndex();
    return i >= 0 && i < m_mesi.size() ? m_mesi.at(i) : ArchivioMensileHub::VoceMese();
}

bool FinestraMeseArchivio::VerificaStruttura()
{
    if (ArchivioMensileHub::StrutturaEsiste(m_cartella))
        return true;
    // No is the default button, so a plain Enter creates nothing. A creation that fails is
    // reported by Segnala and skips the closing message, which is for a refusal.
    if (tqSistema::Messaggio(QStringLiteral("La cartella ") + m_cartella +
                                 QStringLiteral(" non contiene l'archivio del mese.\r\nVuoi crearlo?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) == tqSistema::vbYes) {
        try {
            ArchivioMensileHub::CreaStruttura(m_cartella);
            return true;
        } catch (const Errore &e) {
            Segnala(e);
            return false;
        }
    }
    tqSistema::Messaggio(ArchivioMensileHub::MessaggioStrutturaInesistente, tqSistema::vbCritical, windowTitle());
    return false;
}
