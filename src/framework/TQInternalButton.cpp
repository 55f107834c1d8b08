/*
 * Lays out three push buttons in one strip and passes their clicks on as a button number. Measures
 * are kept in twips and become pixels in disponi, which runs again when the visible buttons, the
 * loaded settings or the screen change. The visible and enabled flags are held apart from the
 * widgets, so switching the whole strip off and on leaves the single choices in place.
 */
#include "framework/TQInternalButton.h"

#include "common/Twip.h"
#include "framework/DisposizioneFrame.h"

#include <QEvent>
#include <QPushButton>

#include <cmath>

TQInternalButton::TQInternalButton(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cmdGridButton"));
    const std::array<QString, 3> didascalie = {QStringLiteral("&Aggiungi"), QStringLiteral("&Modifica"),
                                               QStringLiteral("&Elimina")};
    for (int i = 0; i < 3; ++i) {
        auto *p = new QPushButton(didascalie[size_t(i)], this);
        p->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        p->setAutoFillBackground(true);
        p->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
        connect(p, &QPushButton::clicked, this, [this, i] { emit Click(i); });
        m_pulsanti[size_t(i)] = p;
    }
    disponi();
}

void TQInternalButton::disponi()
{
    const auto s =
        DisposizioneFrame::CalcolaStrip({m_visibile[0], m_visibile[1], m_visibile[2]}, m_larghezzaPulsante, m_distanza);
    m_sinistra = s.left;
    const double tx = Twip::PerPixelX(this), ty = Twip::PerPixelY(this);
    // With 15 twips to the pixel, the default height 260 gives 17.33, so 17 pixels, and the
    // default width 900 gives 60.
    const int altezza = int(std::lround(m_altezza / ty));
    for (size_t i = 0; i < 3; ++i) {
        // Each left edge is rounded from its own twips, so rounding errors do not add up from one
        // button to the next.
        m_pulsanti[i]->setGeometry(int(std::lround(s.left[i] / tx)), 0, int(std::lround(m_larghezzaPulsante / tx)),
                                   altezza);
        m_pulsanti[i]->setVisible(m_visibile[i]);
    }
    // No button visible: the strip keeps its previous width.
    if (s.larghezza) {
        m_larghezzaTwip = *s.larghezza;
        setFixedSize(int(std::lround(m_larghezzaTwip / tx)), altezza);
    } else {
        setFixedHeight(altezza);
    }
}

void TQInternalButton::changeEvent(QEvent *evento)
{
    // The new screen may have another number of twips to the pixel.
    if (evento->type() == QEvent::ScreenChangeInternal)
        disponi();
    QWidget::changeEvent(evento);
}

void TQInternalButton::impostaVisibile(int i, bool visibile)
{
    m_visibile[size_t(i)] = visibile;
    disponi();
}

void TQInternalButton::impostaAbilitato(int i, bool abilitato)
{
    // The flag is remembered as well as applied, because Enabled(true) reads it to decide which
    // buttons come back.
    m_abilitato[size_t(i)] = abilitato;
    m_pulsanti[size_t(i)]->setEnabled(abilitato);
}

bool TQInternalButton::Enabled() const
{
    return m_pulsanti[0]->isEnabled();
}

void TQInternalButton::Enabled(bool abilitato)
{
    // Enabling gives each button back its own flag: a button that the window
    // (or a missing right) switched off is not switched on by the strip
    // coming back after an inner card.
    for (size_t i = 0; i < m_pulsanti.size(); ++i)
        m_pulsanti[i]->setEnabled(abilitato && m_abilitato[i]);
}

// The number must be 0, 1 or 2.
double TQInternalButton::SinistraPulsanteTwip(int pulsante) const
{
    return m_sinistra[size_t(pulsante)];
}

QPushButton *TQInternalButton::Pulsante(int pulsante) const
{
    // A number outside 0 to 2 throws std::out_of_range.
    return m_pulsanti.at(size_t(pulsante));
}

QVariantMap TQInternalButton::SalvaProprieta() const
{
    QVariantMap p;
    const std::array<QString, 3> nomi = {QStringLiteral("tqAggiungiVisible"), QStringLiteral("tqModificaVisible"),
                                         QStringLiteral("tqEliminaVisible")};
    // An untouched strip gives an empty map. The defaults tested here must match the fallbacks in
    // CaricaProprieta, or a key left out would come back with another value.
    for (size_t i = 0; i < 3; ++i)
        if (!m_visibile[i])
            p.insert(nomi[i], false);
    if (m_altezza != 260)
        p.insert(QStringLiteral("ButtonHeight"), m_altezza);
    if (m_larghezzaPulsante != 900)
        p.insert(QStringLiteral("ButtonWidth"), m_larghezzaPulsante);
    if (m_distanza != 80)
        p.insert(QStringLiteral("ButtonDistance"), m_distanza);
    return p;
}

void TQInternalButton::CaricaProprieta(const QVariantMap &p)
{
    m_visibile[0] = p.value(QStringLiteral("tqAggiungiVisible"), true).toBool();
    m_visibile[1] = p.value(QStringLiteral("tqModificaVisible"), true).toBool();
    m_visibile[2] = p.value(QStringLiteral("tqEliminaVisible"), true).toBool();
    // The Enabled flags of a stored strip come back True: they are never written.
    m_abilitato = {true, true, true};
    for (auto *b : m_pulsanti)
        b->setEnabled(true);
    m_altezza = p.value(QStringLiteral("ButtonHeight"), 260).toDouble();
    m_larghezzaPulsante = p.value(QStringLiteral("ButtonWidth"), 900).toDouble();
    m_distanza = p.value(QStringLiteral("ButtonDistance"), 80).toDouble();
    disponi();
}
