-- Minimise every window of the benchmark's guarded class as soon as it opens.
if (get_class_instance_name() == "benchwin") then
    minimize()
end
