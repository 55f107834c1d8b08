#pragma once

#include "collections/FinestraElencoPeriodo.h"
#include "collections/SelezioneElencoIncassi.h"

class QComboBox;

// "Elenco Incassi": the printed list of the collections dated in a range, of
// every type or of one. One input card and no list; its OK reads
// (SelezioneElencoIncassi) and prints (StampaElencoIncassi). Nothing is written.
class frmElencoIncassi : public FinestraElencoPeriodo
{
    Q_OBJECT

public:
    explicit frmElencoIncassi(QWidget *parent = nullptr);
    ~frmElencoIncassi() override;

    void InizializzaInput(DatiScheda &aDati) override;

    // What the card asks for, as the confirmation reads it.
    FiltroElencoIncassi Filtro() const;

protected:
    std::optional<std::pair<QDate, QDate>> DateProposte() override;
    void Azzera(DatiScheda &aDati) override;
    void Conferma() override;

private:
    QComboBox *cmbSeleziona = nullptr;
};
