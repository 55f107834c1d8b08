#pragma once

#include "collections/FinestraElencoPeriodo.h"
#include "collections/SelezioneRegistroIncassati.h"

class QCheckBox;

// "Registro Documenti Incassati": the documents with a collection dated in a
// period, with what was collected in it, optionally grouped by customer. One
// input card and no list; its OK reads (SelezioneRegistroIncassati) and
// prints (StampaRegistroIncassati).
class frmRegistroFattureIncassate : public FinestraElencoPeriodo
{
    Q_OBJECT

public:
    explicit frmRegistroFattureIncassate(QWidget *parent = nullptr);
    ~frmRegistroFattureIncassate() override;

    void InizializzaInput(DatiScheda &aDati) override;

    FiltroRegistroIncassati Filtro() const;

protected:
    std::optional<std::pair<QDate, QDate>> DateProposte() override;
    void Conferma() override;

private:
    QCheckBox *chkCliente = nullptr;
};
