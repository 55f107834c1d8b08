#pragma once

#include <QVariantMap>
#include <QWidget>

#include <array>

class QPushButton;

// The inner button strip of an input card: "&Aggiungi" (0), "&Modifica" (1)
// and "&Elimina" (2), the visible ones packed from the left, each 900 twips
// wide and 80 apart, the strip as wide as they are and 260 high. It knows
// nothing of lists: it reports the button pressed through Click. The frame
// creates one per window (objectName "cmdGridButton") and places it under
// the grid of the card shown; windows switch single buttons through the
// frame's ButtonSchedaInterna.
class TQInternalButton : public QWidget
{
    Q_OBJECT
public:
    explicit TQInternalButton(QWidget *parent = nullptr);

    bool tqAggiungiVisible() const { return m_visibile[0]; }
    void tqAggiungiVisible(bool visibile) { impostaVisibile(0, visibile); }
    bool tqModificaVisible() const { return m_visibile[1]; }
    void tqModificaVisible(bool visibile) { impostaVisibile(1, visibile); }
    bool tqEliminaVisible() const { return m_visibile[2]; }
    void tqEliminaVisible(bool visibile) { impostaVisibile(2, visibile); }
    bool tqAggiungiEnabled() const { return m_abilitato[0]; }
    void tqAggiungiEnabled(bool abilitato) { impostaAbilitato(0, abilitato); }
    bool tqModificaEnabled() const { return m_abilitato[1]; }
    void tqModificaEnabled(bool abilitato) { impostaAbilitato(1, abilitato); }
    bool tqEliminaEnabled() const { return m_abilitato[2]; }
    void tqEliminaEnabled(bool abilitato) { impostaAbilitato(2, abilitato); }

    // Enabled: whether button 0 is enabled; setting it disables the three
    // buttons, or enables each one whose own Enabled flag is set, without
    // touching the three flags.
    bool Enabled() const;
    void Enabled(bool abilitato);

    // Positions and sizes in twips (the strip's own measures).
    double SinistraPulsanteTwip(int pulsante) const;
    double LarghezzaTwip() const { return m_larghezzaTwip; }
    double AltezzaTwip() const { return m_altezza; }
    QPushButton *Pulsante(int pulsante) const;

    // The stored settings of a strip (keys "tqAggiungiVisible" ...
    // "ButtonDistance"): only what differs from the defaults of the Visible
    // flags is written; the Enabled flags are read but never applied.
    QVariantMap SalvaProprieta() const;
    void CaricaProprieta(const QVariantMap &proprieta);

signals:
    void Click(qint32 nButton);

protected:
    void changeEvent(QEvent *evento) override;

private:
    void impostaVisibile(int i, bool visibile);
    void impostaAbilitato(int i, bool abilitato);
    void disponi();

    std::array<QPushButton *, 3> m_pulsanti{};
    std::array<bool, 3> m_visibile{true, true, true};
    std::array<bool, 3> m_abilitato{true, true, true};
    std::array<double, 3> m_sinistra{};
    double m_altezza = 260;
    double m_larghezzaPulsante = 900;
    double m_distanza = 80;
    double m_larghezzaTwip = 0;
};
