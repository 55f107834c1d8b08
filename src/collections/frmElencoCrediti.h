#pragma once

#include "collections/FinestraElencoPeriodo.h"
#include "collections/SelezioneElencoCrediti.h"

class QCheckBox;

// "Elenco Crediti": what is still owed per customer on the documents of the
// ordinary series dated in a range, optionally with the documents not fully
// collected and with the closed items. One input card and no list; its OK
// reads (SelezioneElencoCrediti) and prints (StampaElencoCrediti).
class frmElencoCrediti : public FinestraElencoPeriodo
{
    Q_OBJECT

public:
    explicit frmElencoCrediti(QWidget *parent = nullptr);
    ~frmElencoCrediti() override;

    void InizializzaInput(DatiScheda &aDati) override;

    FiltroElencoCrediti Filtro() const;

protected:
    std::optional<std::pair<QDate, QDate>> DateProposte() override;
    void Azzera(DatiScheda &aDati) override;
    void Conferma() override;

private:
    QCheckBox *chkDettaglioFatture = nullptr;
    QCheckBox *chkPartite = nullptr;
};
